/*
 * Answers information requests on standard output, or else sets up the Qt application and hands
 * the remaining arguments to the app, whose result becomes the exit status.
 */
#include "app/command_line_help.h"
#include "app/zqcheck_app.h"
#include "dialogs/choice_dialog.h"
#include "frame/frame_images.h"
#include "platform/strings.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (const std::optional<std::string> text = CommandLineInformation(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(zq::LoadString(IDS_APP_TITLE));
    QApplication::setWindowIcon(ApplicationIcon());
    // Save prompts with their own buttons show the program's choice dialog.
    InstallChoiceDialog();

    // Made after QApplication, whose screens its constructor reads, and so destroyed before it.
    CZQCheckApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    return app.Run(arguments);
}
