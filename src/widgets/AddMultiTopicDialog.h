#pragma once
// Several topics typed at once as an indented list: every paragraph of the
// editor is a bullet item whose left margin encodes its outline level.
#include "CustomDialog.h"

#include <QTextBlock>
#include <QTextEdit>

class MdDataSheet;

class MultiTopicEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit MultiTopicEdit(QWidget* parent = nullptr);

    void insertTopicLine();
    void indentCurrentTopic();
    void outdentCurrentTopic();
    void deleteBackward();
    // The current paragraph becomes a level-0 bullet item.
    void resetTopicFormat();

    double step() const { return m_step; }
    // Left margin of a level-0 paragraph.
    static double baseMargin();
    // Outline level of a paragraph from its margin.
    int levelOf(const QTextBlock& block) const;

Q_SIGNALS:
    void editFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Moves the paragraphs after the remembered one that are deeper than its
    // old margin one step with it (indent: deeper, else shallower).
    void shiftFollowers(QTextBlock block, bool indent);
    void setMargin(QTextCursor& cursor, double margin);

    QTextBlock m_block;
    double m_step = 26;
    int m_shifted = 0;
};

class AddMultiTopicDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit AddMultiTopicDialog(QWidget* parent = nullptr);

    // One row per paragraph, parents and children linked by row id.
    void fillDataSheet(MdDataSheet& sheet) const;
    MultiTopicEdit* editor() const { return m_edit; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    MultiTopicEdit* m_edit = nullptr;
};
