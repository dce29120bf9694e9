// Message boxes and the choice dialog through one replaceable service, so that tests read
// every prompt's text and script its answer.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Button sets
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace zq {

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned type = MB_OK;  // buttons | icon | default button
    unsigned helpId = 0;
};

// A box with the caller's buttons; the answer is the index of the pressed button.
struct ChoiceRequest {
    QString text;
    QString caption;
    QStringList buttonLabels;
    unsigned icon = 0;  // one of the MB_ICON values, or 0
    int defaultButton = 0;
    int cancelButton = -1;  // index given for Escape and the close box; -1: they do nothing
    std::vector<std::pair<int, int>> helpTable;  // (control ID, help context) per button
    unsigned helpId = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Modal; returns IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int ShowMessage(const MessageBoxRequest &request) = 0;
    // Modal; returns the index of the pressed button.
    virtual int ShowChoice(const ChoiceRequest &request) = 0;
};

// The service in use: the widget boxes unless one was installed.
MessageBoxService &MessageBoxes();
// The widget boxes themselves, for a service that shows some boxes its own way.
MessageBoxService &WidgetMessageBoxes();
// Installs `service` (null restores the widget boxes) and gives back the one it replaces.
std::unique_ptr<MessageBoxService>
InstallMessageBoxService(std::unique_ptr<MessageBoxService> service);

// The application's title, the caption of every message box: string 57344.
QString MessageBoxCaption();

// A message box with the application's title as caption.
int AfxMessageBox(const QString &text, unsigned type = MB_OK, unsigned helpId = 0);
// The same with the text of string `stringId`; its help context is the string's number.
int AfxMessageBox(int stringId, unsigned type = MB_OK, unsigned helpId = unsigned(-1));

// For tests: records every request and answers from a script, in order. With the script used
// up, a message gets the first button of its set (IDOK, IDYES, ...) and a choice the cancel
// button, or 0.
class ScriptedMessageBoxService : public MessageBoxService {
public:
    void QueueAnswer(int answer) { m_answers.push_back(answer); }

    int ShowMessage(const MessageBoxRequest &request) override;
    int ShowChoice(const ChoiceRequest &request) override;

    const std::vector<MessageBoxRequest> &Messages() const { return m_messages; }
    const std::vector<ChoiceRequest> &Choices() const { return m_choices; }
    bool ScriptUsedUp() const { return m_answers.empty(); }

private:
    std::deque<int> m_answers;
    std::vector<MessageBoxRequest> m_messages;
    std::vector<ChoiceRequest> m_choices;
};

// Installs a scripted service for one scope and restores the previous one afterwards.
class ScopedMessageBoxScript {
public:
    ScopedMessageBoxScript();
    ~ScopedMessageBoxScript();
    ScopedMessageBoxScript(const ScopedMessageBoxScript &) = delete;
    ScopedMessageBoxScript &operator=(const ScopedMessageBoxScript &) = delete;

    ScriptedMessageBoxService &Script() { return *m_script; }

private:
    ScriptedMessageBoxService *m_script;
    std::unique_ptr<MessageBoxService> m_previous;
};

}  // namespace zq
