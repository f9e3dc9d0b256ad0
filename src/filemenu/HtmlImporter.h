#pragma once
// Reads an HTML page or OPML outline into outline rows and hands them on,
// shortly after importFile returned, through outputHtml.
#include <QObject>
#include <QString>
#include <memory>

class MdDataSheet;

class HtmlImporter : public QObject
{
    Q_OBJECT
public:
    explicit HtmlImporter(QObject* parent = nullptr);
    ~HtmlImporter() override;

    // True when the file gave at least one outline row; the rows follow
    // 10 ms later through outputHtml (also when there are none).
    bool importFile(const QString& path);
    QString sourcePath() const { return m_sourcePath; }
    QString lastError() const { return m_error; }
    MdDataSheet& rows() { return *m_rows; }
    // The rows are read and wait for their hand-over.
    bool isPending() const { return m_pending; }
    // What the main idea shows: an outline's only top row (firstRowIsMainIdea),
    // else its title; empty for the file's name.
    QString mainIdea() const { return m_mainIdea; }
    bool firstRowIsMainIdea() const { return m_firstRowIsMainIdea; }

    static constexpr int HandOverDelay = 10;

signals:
    void outputHtml(QString html, MdDataSheet& dataSheet, QString fileName, bool isHtml);

public slots:
    void exporToMindMap(QString html);

private:
    std::unique_ptr<MdDataSheet> m_rows;
    QString m_sourcePath;
    QString m_error;
    QString m_mainIdea;
    bool m_firstRowIsMainIdea = false;
    bool m_pending = false;
};
