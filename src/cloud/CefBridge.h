#pragma once
// The page side of the web bridge: the script that gives a page `$qt`,
// `qtsdk` and `external.VTClientFunction` with the texts the program pushed,
// and the web channel object the script sends its calls to.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CefBrowserBase;

class CefBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentFileName READ currentFileName NOTIFY fileNameChanged)
public:
    explicit CefBridge(CefBrowserBase* view);

    // Name of the web channel object the page script talks to.
    static QString channelName();
    // The script a main-frame document of `origin` gets at its creation: the
    // bridge globals and the three texts they read back. The globals appear
    // only while the document's origin is `origin`.
    static QString pageScript(const QString& origin, const QString& userData, const QString& formulaData,
                              const QString& layoutText);
    // The bridge functions a page gets, by kind.
    static QStringList functionNames();

    // The formula the formula editor was opened with ("Formula_data").
    static QString formulaToEdit();
    static void setFormulaToEdit(const QString& formula);

    QString currentFileName() const { return m_fileName; }
    void setFileName(const QString& name);

public slots:
    // A bridge call of the page: message name and its texts.
    void post(const QString& name, const QVariantList& args);

signals:
    void fileNameChanged(const QString& name);

private:
    CefBrowserBase* m_view;
    QString m_fileName;
};
