/*
 * Builds the proxy form, tests what is entered and sets the proxy for the whole program, both
 * after a successful test and at start. The list row and config().proxyType share one numbering: 0
 * none, 1 the system's, 2 HTTP, 3 SOCKS5. proxyTypeChanged prepares the fields and the type of
 * m_proxy; testNetworkProxy then adds host, port and login, and stores a type other than 0 once
 * check succeeds. The start path goes through the static applyStoredProxy and touches no widgets,
 * so it does not depend on createContent.
 */
#include "OptNetProxyPage.h"
#include "DocumentCommands.h"

#include <QIntValidator>

#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "NumberRangeNote.h"
#include "ProxyCheck.h"

OptNetProxyPage::OptNetProxyPage(AppFrame* frame, QWidget* parent)
    : OptionWgt(frame, parent)
{
}

void OptNetProxyPage::createContent()
{
    const JXConfig& c = config();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(15), px(15), px(15), px(15));
    layout->setSpacing(px(10));
    layout->addLayout(titleRow(tr("Network Proxy")));
    layout->addSpacing(px(10));

    auto* description =
        new QLabel(tr("Configure the proxy setting so that Ramiflow application can visit the internet."), this);
    description->setFixedHeight(px(23));
    layout->addWidget(description);

    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(px(6));
    typeRow->addWidget(rowLabel(tr("Network proxy settings:"), 170));
    m_typeList = new CustomComboBox(this);
    m_typeList->setObjectName(QStringLiteral("proxyType"));
    m_typeList->setFocusPolicy(Qt::NoFocus);
    m_typeList->setMinimumWidth(px(168));
    m_typeList->setFixedHeight(px(23));
    m_typeList->addItems({tr("No Proxy"), tr("Browser Proxy"), tr("HTTP/HTTPS Proxy"), tr("SOCKS5 Proxy")});
    {
        // A stored type outside 0 to 3 is ignored and the list keeps its current row.
        const QSignalBlocker blocker(m_typeList);
        if (c.proxyType >= 0 && c.proxyType < m_typeList->count())
            m_typeList->setCurrentIndex(c.proxyType);
    }
    connect(m_typeList, qOverload<int>(&QComboBox::activated), this, qOverload<int>(&OptNetProxyPage::proxyTypeChanged));
    typeRow->addWidget(m_typeList);
    typeRow->addStretch(1);
    layout->addLayout(typeRow);

    // Makes a label and box pair, handing the label back through the pointer. The box starts
    // disabled; proxyTypeChanged enables it for rows 2 and 3.
    auto field = [this](const QString& name, const QString& text, QLabel** label) {
        *label = rowLabel(text, 68);
        auto* box = new CustomLineEdit(this);
        box->setObjectName(name);
        box->setMinimumSize(px(120), px(23));
        box->setMaximumHeight(px(23));
        box->setEnabled(false);
        return box;
    };
    auto pairRow = [this, layout](QLabel* l1, QWidget* b1, QLabel* l2, QWidget* b2) {
        auto* row = new QHBoxLayout;
        row->setSpacing(px(2));
        row->addSpacing(px(34));
        row->addWidget(l1, 1, Qt::AlignLeft);
        row->addWidget(b1, 2, Qt::AlignLeft);
        row->addSpacing(px(20));
        row->addWidget(l2, 1, Qt::AlignLeft);
        row->addWidget(b2, 2, Qt::AlignLeft);
        row->addStretch(30);
        layout->addLayout(row);
    };
    m_address = field(QStringLiteral("proxyHost"), tr("Address:"), &m_addressLabel);
    m_address->setText(c.proxyHost);
    m_port = field(QStringLiteral("proxyPort"), tr("Port:"), &m_portLabel);
    m_port->setText(QString::number(c.proxyPort));
    // A port is 1 to 65535: letters and a sixth digit are refused as they are
    // typed, a larger number is said beside the box and never stored.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_port->setMaxLength(5);
    pairRow(m_addressLabel, m_address, m_portLabel, m_port);
    m_portNote = NumberRangeNote::makeNoteLabel(this);
    m_portNote->setObjectName(QStringLiteral("proxyPortNote"));
    NumberRangeNote::watch(m_port, m_portNote, tr("Port"), 1, 65535);
    auto* noteRow = new QHBoxLayout;
    noteRow->addSpacing(px(34));
    noteRow->addWidget(m_portNote, 1);
    layout->addLayout(noteRow);
    m_user = field(QStringLiteral("proxyUser"), tr("User:"), &m_userLabel);
    m_user->setText(c.proxyUser);
    m_password = field(QStringLiteral("proxyPassword"), tr("Password:"), &m_passwordLabel);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setText(c.proxyPassword);
    pairRow(m_userLabel, m_user, m_passwordLabel, m_password);

    QFont font = menuFont(9, 75);
    m_test = new QPushButton(tr("Test"), this);
    m_test->setObjectName(QStringLiteral("proxyTest"));
    m_test->setFocusPolicy(Qt::NoFocus);
    m_test->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_test->setMinimumSize(px(50), px(25));
    m_test->setMaximumHeight(px(25));
    m_test->setEnabled(false);
    m_test->setFont(font);
    connect(m_test, &QPushButton::clicked, this, &OptNetProxyPage::testNetworkProxy);
    m_success = new QLabel(tr("Test success"), this);
    m_success->setObjectName(QStringLiteral("proxyTestSuccess"));
    m_success->setStyleSheet(QStringLiteral("color: rgb(0, 190, 0);"));
    m_success->setMinimumWidth(px(60));
    m_success->setFont(font);
    m_success->hide();
    auto* testRow = new QHBoxLayout;
    testRow->addSpacing(px(34));
    testRow->addWidget(m_test);
    testRow->addWidget(m_success);
    testRow->addStretch(1);
    layout->addLayout(testRow);
    // Said at once: a proxy chosen or changed here is used only once a test
    // reached the network through it.
    m_untested = new QLabel(tr("Not in use yet: click Test. The proxy is used only after a successful test."), this);
    m_untested->setObjectName(QStringLiteral("proxyUntested"));
    m_untested->setStyleSheet(QStringLiteral("color: rgb(214, 120, 0);"));
    m_untested->setWordWrap(true);
    m_untested->hide();
    auto* untestedRow = new QHBoxLayout;
    untestedRow->addSpacing(px(34));
    untestedRow->addWidget(m_untested, 1);
    layout->addLayout(untestedRow);
    // The textEdited signal reports typing and not setText, so filling the boxes from the config
    // does not bring up the untested note.
    for (CustomLineEdit* box : {m_address, m_port, m_user, m_password})
        connect(box, &QLineEdit::textEdited, this, [this] { showUntested(true); });
    layout->addStretch(1);

    // Comes last because it uses the test button, the success label and all the fields. Passing
    // false keeps the untested note hidden and skips the system proxy lookup while the page is
    // being built.
    proxyTypeChanged(m_typeList->currentIndex(), false);
}

// The form that the list's signal connects to: a choice by the user always counts as applied.
void OptNetProxyPage::proxyTypeChanged(int index)
{
    proxyTypeChanged(index, true);
}

void OptNetProxyPage::showUntested(bool untested)
{
    // m_untested is created after m_success, so this one test covers both labels.
    if (!m_untested)
        return;
    m_untested->setVisible(untested);
    // The note and "Test success" contradict each other, so showing the first hides the second.
    if (untested)
        m_success->hide();
}

void OptNetProxyPage::proxyTypeChanged(int index, bool isApply)
{
    if (!m_typeList)
        return;
    m_success->hide();
    m_test->setEnabled(true);
    // A chosen proxy is not in use until tested; "No Proxy" is at once.
    showUntested(isApply && index != 0 && index != config().proxyType);
    // Labels are listed with their boxes so that they turn grey together.
    const QList<QWidget*> fields{m_addressLabel, m_address, m_portLabel, m_port,
                                 m_userLabel, m_user, m_passwordLabel, m_password};
    if (index != 0 && index != 1) {
        const JXConfig& c = config();
        // Sets the type alone; host, port and login reach m_proxy when the test runs.
        m_proxy.setType(index == 2 ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy);
        for (QWidget* w : fields)
            w->setEnabled(true);
        // The boxes are reloaded from the config, so text typed but not tested is lost when the
        // type changes. A stored port of 0 counts as unset and becomes 80 for HTTP or 1080 for
        // SOCKS5.
        QString port = QString::number(c.proxyPort);
        if (port == QLatin1String("0"))
            port = index == 2 ? QStringLiteral("80") : QStringLiteral("1080");
        m_port->setText(port);
        m_address->setText(c.proxyHost);
        m_user->setText(c.proxyUser);
        m_password->setText(c.proxyPassword);
        return;
    }
    if (index == 1) {
        // The first system proxy is a provisional value; the test goes through the whole list.
        if (isApply) {
            const QList<QNetworkProxy> system = systemProxies();
            if (!system.isEmpty())
                m_proxy = system.first();
        }
    } else {
        // With no proxy there is nothing to test, so the button goes off and type 0 is stored
        // without waiting.
        m_test->setEnabled(false);
        config().proxyType = 0;
        m_proxy.setType(QNetworkProxy::NoProxy);
    }
    for (QWidget* w : fields)
        w->setEnabled(false);
    // Empties the boxes and not the config, so choosing row 2 or 3 next loads the stored values
    // again.
    for (CustomLineEdit* box : {m_address, m_port, m_user, m_password})
        box->clear();
}

// The one probe behind both the Test button and the start, so the two judge a proxy alike.
bool OptNetProxyPage::check(const QNetworkProxy& proxy) const
{
    return ProxyCheck::reaches(proxy, ProxyCheck::homePage());
}

// Each call with true needs a matching call with false on every way out, or the busy cursor stays
// on the page and the window.
void OptNetProxyPage::setBusy(bool busy)
{
    const Qt::CursorShape shape = busy ? Qt::BusyCursor : Qt::ArrowCursor;
    setCursor(shape);
    if (m_frame)
        m_frame->frameWindow()->setCursor(shape);
}

// Also shown when the cloud services are absent, since the test then cannot succeed.
void OptNetProxyPage::showFailure()
{
    CustomMsgBox::showInformation(this, tr("Test Proxy Server"),
                                  tr("Unable to connect to a given proxy server, Please check the proxy settings."),
                                  QMessageBox::Ok);
}

// Checks the port first, then stores the entered values with type 0, and raises the type after a
// successful check. Returning early therefore leaves either the old config or a setting that means
// no proxy.
void OptNetProxyPage::testNetworkProxy()
{
    if (!m_typeList)
        return;
    JXConfig& c = config();
    m_proxy.setHostName(m_address->text().trimmed());
    bool ok = false;
    const int port = m_port->text().trimmed().toInt(&ok);
    // Applies to rows 2 and 3, because the port box is empty for the others. "70000" parses but
    // exceeds 65535, so the user is told and the config stays as it was.
    if (m_typeList->currentIndex() > 1 && (!ok || port < 1 || port > 65535)) {
        CustomMsgBox::showInformation(this, tr("Test Proxy Server"), tr("The port is a number from 1 to 65535."),
                                      QMessageBox::Ok);
        return;
    }
    // An empty box, as with the system's proxy, gives port 0. The range test comes before the cast
    // because quint16 would turn 70000 into 4464.
    m_proxy.setPort(ok && port >= 0 && port <= 65535 ? quint16(port) : 0);
    m_proxy.setUser(m_user->text());
    m_proxy.setPassword(m_password->text());
    // Every test starts from "no proxy"; only a success stores the type.
    c.proxyHost = m_proxy.hostName();
    // Host, port and login are kept even if the test fails, so the user can correct them; while
    // the type is 0, storedProxy ignores them.
    c.proxyPort = m_proxy.port();
    c.proxyUser = m_proxy.user();
    c.proxyPassword = m_proxy.password();
    c.proxyType = 0;

    const int index = m_typeList->currentIndex();
    showUntested(index != 0);
    if (index == 0) {
        m_proxy.setType(QNetworkProxy::NoProxy);
        return;
    }
    // Without a frame no test can run; the type stays 0 and the untested note stays up.
    if (!m_frame)
        return;
    setBusy(true);
    // When false, check is not called at all and the test ends in the failure message.
    const bool manager = hasCloudServices();
    if (index == 1) {
        m_success->hide();
        // Tries the proxies in the system's order and stops at the first that answers. m_proxy is
        // replaced whole each time, so after a failure it holds the last one tried.
        for (const QNetworkProxy& proxy : systemProxies()) {
            m_proxy = proxy;
            if (manager && check(m_proxy)) {
                showUntested(false);
                m_success->show();
                // Records that the system's proxy is wanted, not which one answered;
                // applyStoredProxy asks the system again at start.
                c.proxyType = 1;
                QNetworkProxy::setApplicationProxy(m_proxy);
                setBusy(false);
                return;
            }
        }
        setBusy(false);
        showFailure();
        return;
    }
    if (manager && check(m_proxy)) {
        showUntested(false);
        m_success->show();
        // Row 0 and row 1 have returned by now, so the row stored here is 2 or 3.
        c.proxyType = index;
        QNetworkProxy::setApplicationProxy(m_proxy);
    } else {
        m_success->hide();
        showFailure();
    }
    setBusy(false);
}

// Nothing is kept between calls, so each test sees the system's current settings.
QList<QNetworkProxy> OptNetProxyPage::systemProxies()
{
    return QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
}

// Any type other than 0 and 2 yields SOCKS5, so a caller must deal with type 1 beforehand, as
// applyStoredProxy does.
QNetworkProxy OptNetProxyPage::storedProxy(const JXConfig& c)
{
    if (c.proxyType == 0)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    // The port is clamped before it is narrowed: 70000 becomes 65535 and -5 becomes 0.
    return QNetworkProxy(c.proxyType == 2 ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy, c.proxyHost,
                         quint16(qBound(0, c.proxyPort, 65535)), c.proxyUser, c.proxyPassword);
}

// Returns true when a proxy was set, which includes the explicit "no proxy" of type 0. On false
// the program's proxy is left untouched.
bool OptNetProxyPage::applyStoredProxy(const JXConfig& c, const Checker& check, QNetworkProxy* applied)
{
    // Types other than 1 are applied without running the check again.
    if (c.proxyType != 1) {
        const QNetworkProxy proxy = storedProxy(c);
        QNetworkProxy::setApplicationProxy(proxy);
        if (applied)
            *applied = proxy;
        return true;
    }
    const QList<QNetworkProxy> system = systemProxies();
    for (const QNetworkProxy& proxy : system) {
        // Written before the attempt, so after a return of false it holds the last proxy looked
        // at; the return value alone tells whether one is in force.
        if (applied)
            *applied = proxy;
        // A single system proxy is used unchecked. With several, an empty checker accepts none:
        // three proxies and no checker give false. Testing the checker first matters because
        // calling an empty std::function throws.
        if (system.size() < 2 || (check && check(proxy))) {
            QNetworkProxy::setApplicationProxy(proxy);
            return true;
        }
    }
    return false;
}

bool OptNetProxyPage::hasCloudServices() const
{
    // The proxy check needs the cloud services.
    const DocumentCommands* documents = m_frame ? m_frame->commands<DocumentCommands>() : nullptr;
    // False when the frame, its DocumentCommands or the cloud manager is absent.
    return documents && documents->cloudManager();
}

void OptNetProxyPage::applyProxyAtStart()
{
    Checker checker;
    // Without cloud services the checker stays empty, which applyStoredProxy allows for. The
    // lambda captures this, which is fine because it is used within this call and not kept.
    if (hasCloudServices())
        checker = [this](const QNetworkProxy& proxy) { return check(proxy); };
    applyStoredProxy(config(), checker, &m_proxy);
}
