#pragma once
// The built-in templates and the local sample documents of the New page.

#include "JXTemplate.h"

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <memory>
#include <vector>

class JXGallery
{
public:
    JXGallery() = default;
    JXGallery(const JXGallery&) = delete;
    JXGallery& operator=(const JXGallery&) = delete;

    // Exactly nine templates in a fixed order ("Radial Map" ... "Vertical
    // Timeline"); theme ids and thumbnails may be replaced by
    // appConfigDir() + "templates/templates.xml" and "<name>.png" files there.
    void loadTemplates();
    // The documents in appConfigDir() + "samples/", by file name.
    void loadSamples();

    int count() const { return int(m_templates.size()); }
    JXTemplate* templateAt(int i) const;
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i) { m_current = i; }
    int& currentTemplateIndex() { return m_current; }
    JXTemplate* currentTemplate() const { return templateAt(m_current); }

    int sampleCount() const { return m_samples.size(); }
    void sampleInfo(QStringList& names, QList<QPixmap>& pixmaps) const;
    QString samplePath(int i) const;

    // A drawn thumbnail for a page layout code (used when no picture is shipped).
    static QPixmap layoutThumbnail(int layout, QSize size = QSize(168, 112));

private:
    struct Sample
    {
        QString name;
        QString path;
        QPixmap picture;
    };
    std::vector<std::unique_ptr<JXTemplate>> m_templates;
    QList<Sample> m_samples;
    int m_current = 0;
};
