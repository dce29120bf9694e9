/*
 * Turns help context numbers into addresses inside the built-in help by searching one constant
 * table. That table alone decides which numbers have a topic: HelpTopicUrl builds a page address
 * and anchor from the matching row, and HelpContextIds lists the same rows, so a number is listed
 * exactly when it can be looked up.
 */
#include "dialogs/help_topics.h"

#include "platform/help_contexts.h"

namespace {

struct Topic {
    // The page is a bare name; HelpTopicUrl adds the folder and the extension.
    int contextId;
    const char *page;
};

// Each number has one anchor, "context" and the number, on the page of the dialog that first
// uses it; dialogs that share a number link to that place.
constexpr Topic kTopics[] = {
    {1008, "choice"},
    {1009, "choice"},
    {1017, "choice"},
    {1018, "new"},
    {1019, "options"},
    {1023, "options"},
    {1024, "options"},
    {1025, "options"},
    {1026, "options"},
    {1027, "options"},
    {1028, "options"},
    {1029, "options"},
    {1030, "options"},
    {1031, "options"},
    {1032, "options"},
    {1033, "options"},
    {1034, "options"},
    {1039, "options"},
    {1040, "options"},
    {1042, "options"},
    {1043, "options"},
    {1035, "margins"},
    {1036, "margins"},
    {1037, "margins"},
    {1038, "margins"},
    {HELP_AREA_TEXT, "editing"},
    {HELP_RICH_TEXT, "editing"},
    {HELP_PLAIN_TEXT, "editing"},
    {HELP_CHECK_RESULTS, "check"},
    {HELP_FORMAT_BAR, "editing"},
    {HELP_RULER, "editing"},
    {HELP_GO_TO, "editing"},
    {HELP_FONT, "editing"},
    {HELP_FIND_REPLACE, "editing"},
    {HELP_PARAGRAPH, "editing"},
    {HELP_TABS, "editing"},
};

}  // namespace

QUrl HelpTopicUrl(int contextId)
{
    // The first row with the number wins, so a repeated number would never reach its second page.
    // For 1035 the row names "margins" and the result is
    // qrc:/help/dialogs/margins.html#context1035.
    for (const Topic &topic : kTopics) {
        if (topic.contextId == contextId) {
            QUrl url(QStringLiteral("qrc:/help/dialogs/%1.html").arg(QLatin1String(topic.page)));
            url.setFragment(QStringLiteral("context%1").arg(contextId));
            return url;
        }
    }
    return QUrl();
}

QUrl HelpContentsUrl()
{
    return QUrl(QStringLiteral("qrc:/help/index.html"));
}

QList<int> HelpContextIds()
{
    QList<int> ids;
    for (const Topic &topic : kTopics)
        ids << topic.contextId;
    return ids;
}
