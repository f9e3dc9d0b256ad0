#include "CustomColorDialog.h"

#include <QDialogButtonBox>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "WindowTranslucency.h"

CustomColorDialog::CustomColorDialog(const QColor& initial, QWidget* parent) : QColorDialog(initial, parent)
{
    setOption(QColorDialog::DontUseNativeDialog, true);
    setFont(StyleEnv::menuFont());
    restyle();
    retranslateAndStyle();
}

CustomColorDialog::~CustomColorDialog() = default;

void CustomColorDialog::restyle()
{
    const double s = StyleEnv::S96();
    titleBarHeightPx = int(42 * s);
    if (QLayout* lay = layout()) {
        lay->setContentsMargins(int(15 * s + 10), int(titleBarHeightPx + 15 * s + 10), int(15 * s + 10),
                                int(10 * s + 10));
        // Qt's own layout fixes the dialog to its size hint; the size is set here instead.
        lay->setSizeConstraint(QLayout::SetDefaultConstraint);
    }

    const QObjectList children = this->children();
    for (QObject* child : children) {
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
            box->setCenterButtons(false);
            if (QLayout* boxLayout = box->layout()) {
                boxLayout->setContentsMargins(0, 0, 0, 0);
                boxLayout->setSpacing(int(15 * s));
            }
            const QSize size(int(75 * s), int(25 * s));
            QPushButton* ok = box->button(QDialogButtonBox::Ok);
            QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
            if (ok) {
                ok->setText(tr("OK"));
                ok->setMinimumSize(size);
                ok->setMaximumSize(size);
                ok->setStyleSheet(pushButtonStyleSheet(1));
                buttons.append(ok);
            }
            if (cancel) {
                cancel->setText(tr("Cancel"));
                cancel->setMinimumSize(size);
                cancel->setMaximumSize(size);
                cancel->setStyleSheet(pushButtonStyleSheet(0));
                cancel->setObjectName(QStringLiteral("cancelQss"));
                buttons.append(cancel);
            }
        }
    }

    setSizeGripEnabled(false);
    setAttribute(Qt::WA_MouseTracking, true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    WindowTranslucency::setTranslucent(this);
    setStyleSheet(skinLineEditStyleSheet() + skinSpinBoxStyleSheet());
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
        if (button->text().contains(QLatin1String("Pick Screen Color")))
            button->setText(tr("Pick Screen Color"));
        button->setFont(StyleEnv::menuFont());
        button->setStyleSheet(pushButtonStyleSheet(button->objectName() == QLatin1String("cancelQss") ? 0 : 1));
    }
}

void CustomColorDialog::applySkin()
{
    const bool dark = StyleEnv::dark();
    backgroundColor = dark ? QColor(56, 56, 60) : QColor(255, 255, 255);
    titleColor = dark ? QColor(56, 56, 60) : QColor(238, 238, 238);
    closeHoverColor = dark ? QColor(70, 70, 70) : QColor(200, 200, 200);
    QString folder = dark ? QStringLiteral("wimage") : QStringLiteral("image");
    if (StyleEnv::isSmallImgReal())
        folder += QStringLiteral("32");
    const QString up = QStringLiteral(":/backstage/%1/backstage/up.png").arg(folder);
    const QString down = QStringLiteral(":/backstage/%1/backstage/down.png").arg(folder);
    const QString labels = dark ? QStringLiteral("QLabel{border: none; padding-right: 5px; color: #e4e4e4;}")
                                : QStringLiteral("QLabel{border: none; padding-right: 5px; color: #3c3c3c;}");
    setStyleSheet(skinLineEditStyleSheet() + skinSpinBoxStyleSheet() + "QSpinBox::up-arrow{image:url(" + up +
                  ");}QSpinBox::down-arrow{image:url(" + down + ");}" + labels);
}

void CustomColorDialog::showEvent(QShowEvent* event)
{
    applySkin();
    const double S = StyleEnv::S();
    setFixedSize(fittedSize(int(S * 490), int(S * 550)));
    QColorDialog::showEvent(event);
}

DialogFrame CustomColorDialog::frame() const
{
    DialogFrame f;
    f.shadowMargin = shadowMargin;
    f.cornerRadius = cornerRadius;
    f.titleBarHeight = titleBarHeightPx;
    f.backgroundColor = backgroundColor;
    f.titleColor = titleColor;
    f.closeHoverColor = closeHoverColor;
    f.titleTextColor = QColor(StyleEnv::dark() ? "#e4e4e4" : "#3c3c3c");
    f.hoverZone = drag.hoverZone;
    return f;
}

void CustomColorDialog::updateHoverZone(const QPoint& pos)
{
    drag.hover(this, frame(), pos);
}

void CustomColorDialog::mousePressEvent(QMouseEvent* event)
{
    drag.press(this, frame(), event);
    QColorDialog::mousePressEvent(event);
}

void CustomColorDialog::mouseMoveEvent(QMouseEvent* event)
{
    drag.move(this, frame(), event);
    QColorDialog::mouseMoveEvent(event);
}

void CustomColorDialog::mouseReleaseEvent(QMouseEvent* event)
{
    const bool closeClickedNow = drag.release(event);
    QColorDialog::mouseReleaseEvent(event);
    if (closeClickedNow) {
        emit closeClicked();
        close();
    }
}

void CustomColorDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    frame().paint(painter, this);
}
