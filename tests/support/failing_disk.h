// A disk that fills up: while it is in use, files written in place reach it through writes
// that fail with ENOSPC once a budget of bytes is spent.
#pragma once

#include "platform/file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

class FailingDisk {
public:
    enum class Refill { never, afterFirstFailure };

    // `budget` bytes reach the file; then writes fail, for good or only the first time.
    // A non-zero `allocateError` is what reserving room answers.
    FailingDisk(qsizetype budget, Refill refill, int allocateError = 0)
    {
        s_budget = budget;
        s_refill = refill;
        s_allocateError = allocateError;
        m_previous = zq::SetInPlaceWriteCalls({Allocate, WriteAt});
    }
    ~FailingDisk() { zq::SetInPlaceWriteCalls(m_previous); }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;

private:
    static int Allocate(int descriptor, off_t offset, off_t length)
    {
        return s_allocateError != 0 ? s_allocateError
                                    : ::posix_fallocate(descriptor, offset, length);
    }
    static ssize_t WriteAt(int descriptor, const void *bytes, size_t count, off_t offset)
    {
        if (s_budget == 0) {
            if (s_refill == Refill::afterFirstFailure)
                s_budget = -1;
            errno = ENOSPC;
            return -1;
        }
        const size_t allowed = s_budget < 0 ? count : std::min(count, size_t(s_budget));
        const ssize_t put = ::pwrite(descriptor, bytes, allowed, offset);
        if (put > 0 && s_budget > 0)
            s_budget -= put;
        return put;
    }

    static inline qsizetype s_budget = -1;  // -1: no limit
    static inline Refill s_refill = Refill::never;
    static inline int s_allocateError = 0;
    zq::InPlaceWriteCalls m_previous;
};
