/*
 * Offers ten interface languages in a list and records the chosen one for the next start. A row
 * number becomes a language id through one of two order tables, picked by the build's language
 * pack, and the id then finds the name, short code and restart notice in a fixed table. The slot
 * writes the choice to config().languageId, while updateFromConfig selects the row of
 * JXVersion::s_langID.
 */
#include "OptLanguagePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXVersion.h"

namespace {

// The strings are UTF-8 and are decoded with fromUtf8, so the source must stay saved in that
// encoding.
struct Language
{
    int id;
    const char* name;
    const char* code;
    const char* title;
    const char* text;
    const char* button;   // null: the translated "OK"
};

// Each notice is written in its own language, whatever the interface shows.
const Language kLanguages[] = {
    {0, "English", "en", "Change Language", "The language will take effect when you restart the software.", nullptr},
    {1, "Français", "fr", "Changer la langue", "La langue prendra effet lorsque vous redémarrer le logiciel.", nullptr},
    {2, "Deutsch", "de", "Sprache ändern", "Die Sprache wird wirksam, wenn Sie die Software erneut öffnen.", nullptr},
    {3, "日本語", "jp", "言語の変更", "言語の変更を有効にするため、ソフトウェアを再起動してください。", nullptr},
    {4, "简体中文", "cn", "更换语言", "该语言会在重启软件后生效。", "好的"},
    {5, "繁體中文", "ch", "更換語言", "該語言會在重啟软体後生效。", "好的"},
    {6, "Español", "es", "Cambiar el Idioma", "El idioma tendrá efecto cuando vuelva a abrir el software.", nullptr},
    {7, "Italiano", "it", "Cambia Lingua", "La lingua diventerà effettiva quando si riapre il software.", nullptr},
    {8, "Português", "pt", "Alterar Idioma", "A alteração de idioma ocorrerá quando você reabrir o software.", nullptr},
    {9, "", "ru", "", "", nullptr},
    {10, "한국어", "ko", "언어 변경하기", "변경된 언어는 프로그램을 다시 시작해야 적용됩니다~", "확인"},
};

// Both tables hold the same ten ids and leave out 9, whose name and notice are empty. They differ
// in the place of id 4: row 9 here, row 4 in kHomeOrder, which moves the rows between by one.
const int kOrder[] = {0, 1, 2, 3, 6, 7, 8, 5, 10, 4};
const int kHomeOrder[] = {0, 1, 2, 3, 4, 6, 7, 8, 5, 10};
// Must equal the length of both order tables, since languageAt checks an index against this number
// alone.
constexpr int kListSize = 10;

// Searches by id instead of indexing, so the table may be reordered freely. The result points into
// the constant table and is not to be deleted.
const Language* language(int id)
{
    for (const Language& l : kLanguages)
        if (l.id == id)
            return &l;
    return nullptr;
}

} // namespace

OptLanguagePage::OptLanguagePage(AppFrame* frame, QWidget* parent)
    : OptionWgt(frame, parent)
{
}

// Row 9 gives 10 for pack 4 and 4 for any other pack.
int OptLanguagePage::languageAt(int index, int packId)
{
    if (index < 0 || index >= kListSize)
        return -1;
    return packId == 4 ? kHomeOrder[index] : kOrder[index];
}

// Scans through languageAt, so both directions agree as long as the same pack id is passed. Id 9
// gives -1.
int OptLanguagePage::indexOf(int languageId, int packId)
{
    for (int i = 0; i < kListSize; ++i)
        if (languageAt(i, packId) == languageId)
            return i;
    return -1;
}

QString OptLanguagePage::languageName(int languageId)
{
    const Language* l = language(languageId);
    return l ? QString::fromUtf8(l->name) : QString();
}

QString OptLanguagePage::languageCode(int languageId)
{
    const Language* l = language(languageId);
    return l ? QString::fromUtf8(l->code) : QString();
}

void OptLanguagePage::createContent()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(15), px(15), px(15), px(15));
    layout->setSpacing(px(10));
    layout->addLayout(titleRow(tr("Language")));
    layout->addSpacing(px(10));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(6));
    row->addWidget(rowLabel(tr("Change software language:"), 170));
    m_list = new CustomComboBox(this);
    m_list->setObjectName(QStringLiteral("languageList"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setMinimumWidth(px(100));
    m_list->setFixedHeight(px(23));
    m_list->setMaxVisibleItems(15);
    // Rows are added in languageAt order because the slot passes the row number straight back to
    // languageAt; sorting the list would break that.
    for (int i = 0; i < kListSize; ++i)
        m_list->addItem(languageName(languageAt(i, JXVersion::s_langPackingID)));
    // The activated signal comes from a user's choice and not from setCurrentIndex, so
    // updateFromConfig does not raise the restart notice.
    connect(m_list, qOverload<int>(&QComboBox::activated), this, &OptLanguagePage::defautLanguageComboChanged);
    row->addWidget(m_list);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

void OptLanguagePage::updateFromConfig()
{
    if (!m_list)
        return;
    const int index = indexOf(JXVersion::s_langID, JXVersion::s_langPackingID);
    if (index >= 0)
        m_list->setCurrentIndex(index);
}

void OptLanguagePage::defautLanguageComboChanged(int index)
{
    JXConfig& c = config();
    const int id = languageAt(index, JXVersion::s_langPackingID);
    if (const Language* l = id >= 0 ? language(id) : nullptr) {
        c.languageId = id;
        CustomMsgBox::showInformationButtons(this, QString::fromUtf8(l->title), QString::fromUtf8(l->text),
                                             l->button ? QString::fromUtf8(l->button) : tr("OK"), QString(),
                                             QString());
    }
    // Outside the condition: for an unknown row the event still goes out, with the code of the
    // language stored before.
    DataFormat::data_event2("DefautLanguage", "SL123_Language", languageCode(c.languageId));
}
