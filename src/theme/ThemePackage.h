#pragma once
// The custom-theme package kept on the cloud service: which files of the
// "Theme" folder it holds, its identifier, and the merge of a downloaded
// package into the custom themes.
#include <QString>
#include <QStringList>

class QNetworkRequest;
class ThemeManager;

namespace ThemePackage {

// Names this program's package among the user's packages on the service.
extern const char* const kPackageId;
// The tag the merged lists carry: the last 11 characters of the identifier.
QString mergeTag();

// The theme files a package may hold, relative to the "Theme" folder: the
// four lists and the thumbnails "Icon|IconBig/theme_<digits>.jpg|png".
bool isPackageFile(const QString& relativePath);
QStringList packageFiles(const QString& themeFolder);
// Zips the package files of themeFolder into zipPath (nothing else).
bool pack(const QString& themeFolder, const QString& zipPath);

// Merges the lists of an unpacked package folder into the manager's custom
// lists (only custom ids); false when the package holds no theme list.
bool mergeLists(ThemeManager& manager, const QString& folder);
// Copies the thumbnails of the custom themes from an unpacked package into
// themeFolder; a theme without a large picture gets its small one there.
void mergeIcons(ThemeManager& manager, const QString& folder, const QString& themeFolder);
// Copies the package files of an unpacked package over themeFolder.
bool install(const QString& folder, const QString& themeFolder);

} // namespace ThemePackage

namespace ThemeSync {
// Longest wait of a whole sync (loading dialog up) and of one request.
extern int s_syncLimitMs;
extern int s_requestLimitMs;
// The signed-in user's package address on the cloud service, authorised.
QNetworkRequest serviceRequest();
}
