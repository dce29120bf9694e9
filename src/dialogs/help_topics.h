#pragma once
// Where each help context number is explained: a page of the built-in help and an anchor on
// it. Every context that a dialog's help table names has its place here.

#include <QList>
#include <QUrl>

// The page and anchor of `contextId`; an empty URL for a number with no topic.
QUrl HelpTopicUrl(int contextId);
// The Help menu's contents page.
QUrl HelpContentsUrl();
// Every context number with a topic.
QList<int> HelpContextIds();
