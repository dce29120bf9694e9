/*
 * Runs the desktop registration in the background on its own copy of the places, joined at
 * destruction.
 */
#include "app/shell_registration.h"

#include <QThread>

namespace zq {

RegistrationThread::RegistrationThread(const RegistrationPlaces &places)
    : m_thread(QThread::create([places] { RegisterShellTypes(places); }))
{
    m_thread->start(QThread::IdlePriority);
}

RegistrationThread::~RegistrationThread()
{
    m_thread->wait();
}

}  // namespace zq
