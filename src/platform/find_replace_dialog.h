// The find and replace box: it only collects the request; the view searches.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    FindReplaceDialog(bool replace, const QString &findText, QWidget *parent);

    QString FindWhat() const;
    QString ReplaceWith() const;
    bool MatchCase() const;
    bool WholeWord() const;
    bool SearchDown() const;

signals:
    void FindNextRequested();
    void ReplaceRequested();
    void ReplaceAllRequested();

private:
    QLineEdit *m_findWhat;
    QLineEdit *m_replaceWith = nullptr;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QRadioButton *m_down = nullptr;
};
