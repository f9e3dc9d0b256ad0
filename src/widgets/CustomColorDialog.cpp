/*
 * Turns Qt's own colour dialog into a frameless window with a painted title bar. The constructor
 * forces the non-native dialog, since only that one has child widgets to style. restyle then walks
 * those children, setting sizes and collecting buttons, and retranslateAndStyle gives the
 * collected buttons their text, font and sheet. Each show applies the current skin and size again,
 * and paintEvent draws the frame.
 */
#include "CustomColorDialog.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "WindowTranslucency.h"

CustomColorDialog::CustomColorDialog(const QColor& initial, QWidget* parent) : FramedDialog(initial, parent)
{
    look.titleColor = QColor(224, 224, 224);
    setOption(QColorDialog::DontUseNativeDialog, true);
    setFont(StyleEnv::menuFont());
    // Must precede retranslateAndStyle, which loops over the buttons gathered here.
    restyle();
    retranslateAndStyle();
}

CustomColorDialog::~CustomColorDialog() = default;

void CustomColorDialog::restyle()
{
    const double s = StyleEnv::S96();
    look.titleBarHeight = int(42 * s);
    if (QLayout* lay = layout()) {
        // Room for the painted title bar and frame. At scale 1 the margins are 25 left and right,
        // 42 + 15 + 10 = 67 on top and 20 below.
        lay->setContentsMargins(int(15 * s + 10), int(look.titleBarHeight + 15 * s + 10), int(15 * s + 10),
                                int(10 * s + 10));
        // Qt's own layout fixes the dialog to its size hint; the size is set here instead.
        lay->setSizeConstraint(QLayout::SetDefaultConstraint);
    }

    const QObjectList children = this->children();
    for (QObject* child : children) {
        // The colour preview and the swatch grids are private Qt classes with no public header, so
        // they are recognised by class name and handled as plain QWidget.
        const QByteArray cls = child->metaObject()->className();
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            button->setFixedHeight(int(25 * s));
            buttons.append(button);
        } else if (cls == "QColorShower") {
            for (QObject* inner : child->children()) {
                if (qstrcmp(inner->metaObject()->className(), "QColorShowLabel") == 0) {
                    static_cast<QWidget*>(inner)->setStyleSheet(
                        QStringLiteral("QFrame{border: 1px solid #E0E0E0; color: #e4e4e4}"));
                    break;
                }
            }
        } else if (cls == "QWellArray" || child->inherits("QWellArray")) {
            static_cast<QWidget*>(child)->setStyleSheet(QStringLiteral("QWidget{border: 1px solid #787878;}"));
        } else if (auto* box = qobject_cast<QDialogButtonBox*>(child)) {
            const FramedDialogButtons styled = styleFramedDialogButtons(box, s, tr("OK"), tr("Cancel"));
            if (styled.ok)
                buttons.append(styled.ok);
            if (styled.cancel) {
                // retranslateAndStyle reads this name to give the cancel button a different style
                // from the others.
                styled.cancel->setObjectName(QStringLiteral("cancelQss"));
                buttons.append(styled.cancel);
            }
        }
    }

    setSizeGripEnabled(false);
    setAttribute(Qt::WA_MouseTracking, true);
    // Changing the flags hides a visible window, so this belongs before the dialog is shown.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    WindowTranslucency::setTranslucent(this);
    setStyleSheet(skinLineEditStyleSheet() + skinSpinBoxStyleSheet());
    // Comes last because the size hint depends on the margins and button heights set above.
    setFixedSize(fittedSize(int(490 * s), int(550 * s)));
}

QSize CustomColorDialog::fittedSize(int w, int h) const
{
    // Never smaller than Qt's controls need with the fonts at hand.
    const QSize need = layout() ? layout()->sizeHint() : QSize();
    return QSize(qMax(w, need.width()), qMax(h, need.height()));
}

void CustomColorDialog::retranslateAndStyle()
{
    for (QPushButton* button : qAsConst(buttons)) {
        // Matches Qt's English caption by content, so a mnemonic "&" in front does not matter. A
        // button without that text keeps its own.
        if (button->text().contains(QLatin1String("Pick Screen Color")))
            button->setText(tr("Pick Screen Color"));
        button->setFont(StyleEnv::menuFont());
        button->setStyleSheet(pushButtonStyleSheet(button->objectName() == QLatin1String("cancelQss") ? 0 : 1));
    }
}

void CustomColorDialog::applySkin()
{
    const bool dark = StyleEnv::dark();
    look.applySkin(QColor(238, 238, 238));
    QString folder = dark ? QStringLiteral("wimage") : QStringLiteral("image");
    if (StyleEnv::isSmallImgReal())
        folder += QStringLiteral("32");
    const QString up = QStringLiteral(":/backstage/%1/backstage/up.png").arg(folder);
    const QString down = QStringLiteral(":/backstage/%1/backstage/down.png").arg(folder);
    const QString labels = dark ? QStringLiteral("QLabel{border: none; padding-right: 5px; color: #e4e4e4;}")
                                : QStringLiteral("QLabel{border: none; padding-right: 5px; color: #3c3c3c;}");
    // setStyleSheet replaces the whole sheet, so the line edit and spin box rules from restyle are
    // included again.
    setStyleSheet(skinLineEditStyleSheet() + skinSpinBoxStyleSheet() + "QSpinBox::up-arrow{image:url(" + up +
                  ");}QSpinBox::down-arrow{image:url(" + down + ");}" + labels);
}

void CustomColorDialog::showEvent(QShowEvent* event)
{
    // Applied before the size is fitted, as the new sheet can change what the controls need.
    applySkin();
    const double S = StyleEnv::S();
    setFixedSize(fittedSize(int(S * 490), int(S * 550)));
    QColorDialog::showEvent(event);
}

void CustomColorDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look.frame().paint(painter, this);
}
