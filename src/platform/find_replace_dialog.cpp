/*
 * Builds one dialog in two shapes, chosen once by the constructor's `replace` argument, and
 * forwards its buttons as signals. A receiver reads the current field values through the getters
 * when a signal arrives. Widgets that a shape lacks stay null, and the getters for them answer
 * with a default.
 */
#include "find_replace_dialog.h"

#include "help_contexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(bool replace, const QString &findText, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    setProperty(kHelpContextProperty, HELP_FIND_REPLACE);
    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_findWhat = new QLineEdit(findText, this);
    form->addRow(tr("Fi&nd what:"), m_findWhat);
    if (replace) {
        m_replaceWith = new QLineEdit(this);
        form->addRow(tr("Re&place with:"), m_replaceWith);
    }
    fields->addLayout(form);
    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    fields->addWidget(m_wholeWord);
    fields->addWidget(m_matchCase);
    // Only the find shape offers a direction; with `replace` set, m_down stays null and
    // SearchDown() relies on that.
    if (!replace) {
        auto *direction = new QGroupBox(tr("Direction"), this);
        auto *directionLayout = new QHBoxLayout(direction);
        auto *up = new QRadioButton(tr("&Up"), direction);
        // Radio buttons with the same parent exclude each other, so checking Up unchecks this one
        // and m_down alone tells the direction.
        m_down = new QRadioButton(tr("&Down"), direction);
        m_down->setChecked(true);
        directionLayout->addWidget(up);
        directionLayout->addWidget(m_down);
        fields->addWidget(direction);
    }
    layout->addLayout(fields);

    auto *buttons = new QVBoxLayout;
    auto *findNext = new QPushButton(tr("&Find Next"), this);
    // Enter in a text field presses this button.
    findNext->setDefault(true);
    // The click is passed on without closing the dialog, so the user can search repeatedly; of the
    // buttons, only Cancel closes it.
    connect(findNext, &QPushButton::clicked, this, &FindReplaceDialog::FindNextRequested);
    buttons->addWidget(findNext);
    if (replace) {
        auto *replaceOne = new QPushButton(tr("&Replace"), this);
        auto *replaceAll = new QPushButton(tr("Replace &All"), this);
        connect(replaceOne, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceRequested);
        connect(replaceAll, &QPushButton::clicked, this, &FindReplaceDialog::ReplaceAllRequested);
        buttons->addWidget(replaceOne);
        buttons->addWidget(replaceAll);
    }
    auto *cancel = new QPushButton(tr("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
}

QString FindReplaceDialog::FindWhat() const
{
    return m_findWhat->text();
}

QString FindReplaceDialog::ReplaceWith() const
{
    // Null in the find shape, where the replacement text reads as empty.
    return m_replaceWith != nullptr ? m_replaceWith->text() : QString();
}

bool FindReplaceDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}
bool FindReplaceDialog::WholeWord() const
{
    return m_wholeWord->isChecked();
}
bool FindReplaceDialog::SearchDown() const
{
    // Without the direction group the search always runs down.
    return m_down == nullptr || m_down->isChecked();
}
