#pragma once
#include "CustomDialog.h"

#include <QPixmap>
#include <QStringList>

class MdiView;
class QListWidget;
class QListWidgetItem;
class StyleButton;

// "Idea Color Groups": edits the colours the idea panel offers for new
// ideas; a working copy that only OK stores in the settings.
class IdeaColorDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit IdeaColorDialog(MdiView* view);

    QStringList workingColors() const { return m_colors; }
    QListWidget* colorList() const { return m_list; }
    StyleButton* modifyButton() const { return m_modify; }
    StyleButton* deleteButton() const { return m_delete; }

    // Size of the dialog body before the shadow margin.
    static QSize bodySize();
    // A white tile filled and outlined in the colour.
    static QPixmap swatch(const QString& colour, const QSize& size);

private slots:
    void modifyColor();
    void addColor();
    void deleteColor();
    void recoveryDefault();
    void colorItemClicked(QListWidgetItem* item);
    void acceptApply();

private:
    void updateColorList();
    // The colour the user picks from `start`, or empty when cancelled or
    // already in the list (said under `title`).
    QString chooseNewColor(const QColor& start, const QString& title);

    MdiView* m_view = nullptr;
    QListWidget* m_list = nullptr;
    StyleButton* m_modify = nullptr;
    StyleButton* m_delete = nullptr;
    QStringList m_colors;
};
