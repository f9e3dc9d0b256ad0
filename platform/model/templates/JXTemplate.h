#pragma once
// A blank-document template of the New page: theme per skin, page layout,
// title and thumbnail.

#include <QPixmap>
#include <QString>

class JXTemplate
{
public:
    uint m_themeId = 0;     // light and gray skins; 0 = none
    uint m_darkThemeId = 0; // dark skin; 0 = none
    int m_layout = 0;       // page layout code
    QString m_title;        // translated display title
    QString m_name;         // fixed English key ("Radial Map")
    QPixmap m_thumbnail;

    uint themeId() const { return m_themeId; }
    uint darkThemeId() const { return m_darkThemeId; }
    // The theme for a skin (2 = dark).
    uint themeForSkin(int skin) const { return skin == 2 ? m_darkThemeId : m_themeId; }
    int layout() const { return m_layout; }
    int pageLayout() const { return m_layout; }
    QString title() const { return m_title; }
    QString name() const { return m_name; }
    QPixmap thumbnail() const { return m_thumbnail; }
};
