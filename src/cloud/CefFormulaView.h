#pragma once
// The web view of the formula editor: a local page (TeX or MathML) that the
// program drives with script and that sends back the formula, its picture and
// the editor's commands.
#include <QPixmap>
#include <QString>

#include "CefBrowserBase.h"

class CefFormulaView : public CefBrowserBase
{
    Q_OBJECT
public:
    CefFormulaView(const QString& formula, const QString& url, QWidget* parent, QWidget* mainWindow);

    // "jxmath" for a MathML text, "latex" otherwise; an empty text takes the
    // remembered kind (1 LaTeX, anything else MathML).
    static QString formulaType(const QString& text, int rememberedKind);
    static QString formulaType(const QString& text) { return formulaType(text, s_rememberedKind); }
    // The kind of the last formula inserted (0 MathML, 1 LaTeX).
    static int rememberedKind() { return s_rememberedKind; }
    static void setRememberedKind(int kind) { s_rememberedKind = kind; }
    // The formula and image suffix of the picture being edited; empty for a new formula.
    static QString editedFormulaKey();
    static void setEditedFormulaKey(const QString& key);
    // The script that opens a formula in the page; the formula reaches the page unchanged.
    static QString openScript(const QString& formula, const QString& kind, const QString& color);
    // The page address: base plus language, kind and colour as a proper query.
    static QString pageAddress(const QString& base, const QString& lang, const QString& kind, const QString& color);
    // A local page below the program folder (or the installed page folder);
    // the program folder's path when neither has it.
    static QString localPageUrl(const QString& relative);
    // The formula read as HTML, as plain text, trimmed.
    static QString plainText(const QString& formula);
    static QString formulaFileFilter(const QString& suffix);
    // Writes the formula as UTF-8 with CR LF line ends; false when the file cannot be written.
    static bool writeFormulaFile(const QString& path, const QString& formula);
    // The picture of a page's image data for the suffix ("png", else JPEG), and the save filter.
    static QPixmap imageFromData(const QString& imgData, const QString& suffix, QString* filter);
    static QString fontSizeScript(int size);
    // The folder file dialogs start in, and remembering the folder of a chosen file.
    static QString recentFolder();
    static void rememberFolder(const QString& file);

    QString formula() const { return m_formula; }
    QString suffix() const { return m_suffix; }
    bool isPageLoaded() const { return m_pageLoaded; }
    void setFormulaState(const QString& formula, const QString& suffix, const QString& fontScript);
    void loadFormula(const QString& formula, const QString& suffix);
    // The active topic's text colour as #rrggbb; empty without a topic.
    QString topicTextColor() const;
    QString pageUrlFor(const QString& kind) const;

signals:
    void hideDialog(QString formula);
    void loadFinish();
    void loadError();
    void exportFormula(QString formula, QString imgData, QString suffix);
    void exportImage(QPixmap pix, QString filiter);
    void saveFormula(QString formula, QString suffix);

public slots:
    void loadFormulaFinished();
    void jsCallViewLoadError();
    void jsCallGetFormulaEdit();
    void jsCallFontSize(int fontSize);
    void jsCallExportFormula(QString formula, QString imgData, QString suffix);
    void jsCallHideDialog(QString formula, QString imgData, QString suffix);
    void jsCallSaveFormula(QString formula, QString suffix);
    void jsCallExportImage(QString imgData, QString suffix);
    void jsCallOpenMathFile();
    void reloadUrl(QString formula);

protected:
    // The editor loads its page afresh each time it opens.
    bool keepsHiddenPage() const override { return false; }

private:
    QWidget* m_mainWindow = nullptr;
    bool m_pageLoaded = false;
    QString m_formula;
    QString m_suffix;
    QString m_fontScript;
    QString m_comUrl;
    QString m_cnUrl;
    QString m_latexUrl;

    static int s_rememberedKind;
};
