/*
 * Loads a local LaTeX or MathML page, opens formulas in it by script and turns the page's calls
 * into signals for CefFormulaDialog. reloadUrl picks the page from the kind of formula and starts
 * loading; loadFormulaFinished then sends the font size and opens the stored formula. Calls from
 * the page arrive in the jsCall slots, which decode the data, ask about unsaved changes and emit.
 * The edited key and the remembered kind are static, so they are shared by every formula view and
 * outlast a single opening.
 */
#include "CefFormulaView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>

#include "CefBridge.h"
#include "CefFormulaDialog.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "ThemeStyle.h"

int CefFormulaView::s_rememberedKind = 0;

namespace {

// Built on first use, so it does not depend on the order in which static objects of different
// sources are set up.
QString& editedKey()
{
    static QString key;
    return key;
}

// The shipped MathML page when the endpoint table names none.
const char kMathMlPage[] = "/Config/Formula/index.html";

} // namespace

// Below any other parent the view stays bare, without addresses, page or connections. A given url
// is loaded as it is; an empty one lets reloadUrl choose the page by the formula.
CefFormulaView::CefFormulaView(const QString& formula, const QString& url, QWidget* parent, QWidget* mainWindow)
    : CefBrowserBase(parent, mainWindow, 5, QString()), m_mainWindow(mainWindow)
{
    if (!qobject_cast<CefFormulaDialog*>(parent))
        return;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    m_formula = formula;
    const auto page = [](const QString& path, const char* fallback) {
        return localPageUrl(path.isEmpty() ? QString::fromLatin1(fallback) : path);
    };
    m_comUrl = page(SensitiveData::s_com_formulaUrl, kMathMlPage);
    m_cnUrl = page(SensitiveData::s_cn_formulaUrl, kMathMlPage);
    m_latexUrl = SensitiveData::s_latex_formulaUrl.contains(QLatin1String("latexsdk/index.html"))
                     ? localPageUrl(SensitiveData::s_latex_formulaUrl)
                     : page(SensitiveData::s_latex_formulaUrl, "/latexsdk/index.html");
    if (url.isEmpty())
        reloadUrl(formula);
    else
        loadUrl(url);
    auto* dialog = static_cast<CefFormulaDialog*>(parent);
    connect(this, &CefFormulaView::hideDialog, dialog, &CefFormulaDialog::hideDialog);
    connect(this, &CefFormulaView::saveFormula, dialog, &CefFormulaDialog::saveOnlyFormula);
    connect(this, &CefFormulaView::exportImage, dialog, &CefFormulaDialog::exportImageFormula);
    connect(this, &CefFormulaView::exportFormula, dialog, &CefFormulaDialog::exportMathFormula);
}

QString CefFormulaView::recentFolder()
{
    return JXDocument::s_config ? JXDocument::s_config->recentFileFolder() : QString();
}

// Takes the path of the chosen file and keeps only its folder, made absolute. Callers do this
// before they read or write, so the folder is remembered even when that fails.
void CefFormulaView::rememberFolder(const QString& file)
{
    if (JXDocument::s_config)
        JXDocument::s_config->recentFileManager().setRecentFileFolder(QFileInfo(file).absolutePath());
}

// Both tags are needed: "<math display='block'>x</math>" is "jxmath", while "<math>x" without its
// end is "latex".
QString CefFormulaView::formulaType(const QString& text, int rememberedKind)
{
    if (!text.isEmpty())
        return text.contains(QLatin1String("<math")) && text.contains(QLatin1String("</math>")) ? QStringLiteral("jxmath")
                                                                                                 : QStringLiteral("latex");
    return rememberedKind == 1 ? QStringLiteral("latex") : QStringLiteral("jxmath");
}

QString CefFormulaView::editedFormulaKey()
{
    return editedKey();
}

void CefFormulaView::setEditedFormulaKey(const QString& key)
{
    editedKey() = key;
}

// The formula becomes a JavaScript template literal, where a backslash, a backtick and "${" have a
// meaning of their own. Backslashes are doubled first; done later, that step would also double the
// ones added for the other two. So \frac{a}{b} is sent as \\frac{a}{b} and read back by the page
// as it was. The three values go into a single arg call, which does not search inserted text
// again, so a "%2" within a formula stays as typed.
QString CefFormulaView::openScript(const QString& formula, const QString& kind, const QString& color)
{
    QString literal = formula;
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    literal.replace(QLatin1Char('`'), QLatin1String("\\`"));
    literal.replace(QLatin1Char('$'), QLatin1String("\\$"));
    const auto quoted = [](QString s) {
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    };
    // A page that has not set up its functions (not loaded yet, or another page) is left alone.
    return QStringLiteral("typeof math !== 'undefined' && math.$openMmlWithColor(`%1`, %2, %3)")
        .arg(literal, quoted(kind), quoted(color));
}

QString CefFormulaView::pageAddress(const QString& base, const QString& lang, const QString& kind, const QString& color)
{
    QUrl url(base);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lang"), lang);
    query.addQueryItem(QStringLiteral("type"), kind);
    // The colour is encoded by hand because a bare '#' would start the fragment: "#ff0000" has to
    // travel as "%23ff0000".
    query.addQueryItem(QStringLiteral("color"), QString::fromLatin1(QUrl::toPercentEncoding(color)));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// The first existing file wins, with the program folder ahead of the installed folders and the
// build folder last. When none exists the first candidate is still returned, so the caller gets an
// address that fails to load rather than an empty one.
QString CefFormulaView::localPageUrl(const QString& relative)
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString rel = relative.startsWith(QLatin1Char('/')) ? relative : QLatin1Char('/') + relative;
    const QString build = QDir::cleanPath(QString::fromUtf8(RF_WEBVIEW_BUILD_DIR));
    QStringList candidates{here + rel, QDir::cleanPath(JXFilePathManager::dataFolder(QStringLiteral("web")) + rel),
                           QDir::cleanPath(here + QStringLiteral("/../share/ramiflow/web") + rel)};
    // Tests and benchmarks of the build tree use the pages built beside the program.
    if (here.startsWith(build + QLatin1Char('/')))
        candidates << build + rel;
    QString path = candidates.first();
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) {
            path = c;
            break;
        }
    return QUrl::fromLocalFile(path).toString();
}

// Tags are dropped, so the result serves to tell whether a formula has any content, not to compare
// two formulas.
QString CefFormulaView::plainText(const QString& formula)
{
    QTextDocument doc;
    doc.setHtml(formula);
    return doc.toPlainText().trimmed();
}

QString CefFormulaView::formulaFileFilter(const QString& suffix)
{
    return suffix == QLatin1String("mml") ? QStringLiteral("MML(*.mml)") : QStringLiteral("LATEX(*.latex)");
}

bool CefFormulaView::writeFormulaFile(const QString& path, const QString& formula)
{
    QString text = formula;
    // Existing CR LF pairs are reduced first so that they do not become CR CR LF: "a\r\nb\nc" ends
    // as "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // Written whole to a side file first: a failed write leaves an old file as it was.
    QFile out(path + QStringLiteral(".part"));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    // The flush brings out errors of buffered data, such as a full disk, before the old file is
    // touched.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.remove();
        return false;
    }
    out.close();
    // QFile::rename does not overwrite, so the target has to be gone first.
    QFile::remove(path);
    return out.rename(path);
}

// The data URL prefix must match the suffix, since only that one is cut off before the Base64 text
// is decoded. Data that cannot be decoded gives a null picture, which the caller has to test. The
// filter may be null when it is not wanted.
QPixmap CefFormulaView::imageFromData(const QString& imgData, const QString& suffix, QString* filter)
{
    const bool png = suffix == QLatin1String("png");
    if (filter)
        *filter = png ? QStringLiteral("Portable Network Graphics (*.png)")
                      : QStringLiteral("JPEG File Interchange Format (*.jpg)");
    QString data = imgData;
    data.remove(png ? QStringLiteral("data:image/png;base64,") : QStringLiteral("data:image/jpeg;base64,"));
    QPixmap pix;
    pix.loadFromData(QByteArray::fromBase64(data.toLatin1()), png ? "PNG" : "JPG");
    return pix;
}

QString CefFormulaView::fontSizeScript(int size)
{
    return QStringLiteral("typeof JXMathUI !== 'undefined' && (JXMathUI.view.fontSize = %1)").arg(size);
}

// A note owner is tried before the map, and each missing link on the way to the active topic ends
// in an empty string, which pageAddress then sends as an empty colour.
QString CefFormulaView::topicTextColor() const
{
    // A formula for a note takes the note's text colour.
    if (auto* dialog = qobject_cast<CefFormulaDialog*>(parentWidget()); dialog && dialog->ownerNote())
        return dialog->ownerNote()->palette().color(QPalette::Text).name();
    auto* main = AppFrame::ofWindow(m_mainWindow);
    MdiView* canvas = main ? main->mdiView() : nullptr;
    JXMMShape* topic = canvas ? canvas->activeMMShape() : nullptr;
    if (!topic || !topic->text())
        return {};
    // The colour the topic's text is drawn in (its own or its theme's).
    const QColor color = ThemeStyle::topicStyle(topic).textColor;
    return color.isValid() ? color.name() : QString();
}

QString CefFormulaView::pageUrlFor(const QString& kind) const
{
    if (kind == QLatin1String("latex"))
        return m_latexUrl;
    return JXVersion::s_langPackingID == 4 ? m_cnUrl : m_comUrl;
}

// The formula is stored before loading starts so that loadFormulaFinished finds it. An empty
// formula loads the page of the remembered kind.
void CefFormulaView::reloadUrl(QString formula)
{
    m_formula = formula;
    const QString kind = formulaType(formula);
    loadUrl(pageAddress(pageUrlFor(kind), JXVersion::langBrev(), kind, topicTextColor()));
}

void CefFormulaView::setFormulaState(const QString& formula, const QString& suffix, const QString& fontScript)
{
    m_formula = formula;
    m_suffix = suffix;
    m_fontScript = fontScript;
}

// The key is set even when there is no main frame to run scripts in, because exportMathFormula
// compares against it later. In that case the formula is opened by loadFormulaFinished, which
// reads the stored members and not these arguments, so setFormulaState has to come first.
void CefFormulaView::loadFormula(const QString& formula, const QString& suffix)
{
    setEditedFormulaKey(formula + suffix);
    if (!hasMainFrame())
        return;
    runJavaScript(openScript(formula, formulaType(formula), topicTextColor()));
    if (!formula.isEmpty())
        runJavaScript(QStringLiteral("typeof JXMathUI !== 'undefined' && JXMathUI.view.moveEnd()"));
}

// Until this runs, the dialog's close button does nothing unless loading has failed. Without a
// configuration the font size is 16.
void CefFormulaView::loadFormulaFinished()
{
    m_pageLoaded = true;
    runJavaScript(fontSizeScript(JXDocument::s_config ? JXDocument::s_config->formulaFontSize : 16));
    if (!m_formula.isEmpty())
        loadFormula(m_formula, m_suffix);
}

void CefFormulaView::jsCallViewLoadError()
{
    emit loadError();
}

// A formula already held by the view wins over the one in the bridge.
void CefFormulaView::jsCallGetFormulaEdit()
{
    if (m_formula.isEmpty())
        m_formula = CefBridge::formulaToEdit();
}

void CefFormulaView::jsCallFontSize(int fontSize)
{
    if (JXDocument::s_config && fontSize > 0)
        JXDocument::s_config->formulaFontSize = fontSize;
}

// Clearing the bridge first is what makes exportMathFormula reset and hide the editor. The key
// must stay until the emit returns, as the slot runs within it and reads the key.
void CefFormulaView::jsCallExportFormula(QString formula, QString imgData, QString suffix)
{
    CefBridge::setFormulaToEdit(QString());
    emit exportFormula(formula, imgData, suffix);
    setEditedFormulaKey(QString());
}

// Asks only when there is something to lose. Bridge "a+b" and page "a+b" close without a question,
// bridge "a+b" and page "a+c" ask, and an empty bridge asks only if the page's formula contains
// text. Answer 1 saves: hiding comes first and the export follows with the bridge already empty.
void CefFormulaView::jsCallHideDialog(QString formula, QString imgData, QString suffix)
{
    // The dialog closes first: it is already hidden when the question shows.
    emit loadFinish();
    const QString plain = plainText(formula);
    const QString toEdit = CefBridge::formulaToEdit();
    if ((!toEdit.isEmpty() || !plain.isEmpty()) && toEdit != formula) {
        const int answer = CustomMsgBox::showQuestion(this, tr("Formula"), tr("Do you want to save the changes?"),
                                                      QMessageBox::Yes, QMessageBox::No);
        if (answer == 1) {
            // The edited picture is replaced, not doubled: its key outlives the hiding.
            const QString key = editedFormulaKey();
            emit hideDialog(formula);
            setEditedFormulaKey(key);
            emit exportFormula(formula, imgData, suffix);
            setEditedFormulaKey(QString());
        }
        return;
    }
    emit hideDialog(formula);
}

void CefFormulaView::jsCallSaveFormula(QString formula, QString suffix)
{
    emit saveFormula(formula, suffix);
}

// Data that yields no picture is dropped without a message, so no file dialog opens for it.
void CefFormulaView::jsCallExportImage(QString imgData, QString suffix)
{
    QString filter;
    const QPixmap pix = imageFromData(imgData, suffix, &filter);
    if (!pix.isNull())
        emit exportImage(pix, filter);
}

void CefFormulaView::jsCallOpenMathFile()
{
    const QString name = QFileDialog::getOpenFileName(this, tr("Open Formula"), recentFolder(),
                                                      QStringLiteral("MML(*.mml);;LATEX(*.latex)"));
    if (name.isEmpty())
        return;
    rememberFolder(name);
    QFile in(name);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly | QIODevice::Text))
        bytes = in.readAll();
    // Base64 holds no quotes, backslashes or line breaks, so any file content fits into the quoted
    // script argument. A file that cannot be opened is sent as an empty string.
    runJavaScript(QStringLiteral("window.openMathFile('%1');").arg(QString::fromLatin1(bytes.toBase64())));
}
