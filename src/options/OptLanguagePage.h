#pragma once
// Language of the interface for the next start.
#include "OptionWgt.h"

class CustomComboBox;

class OptLanguagePage : public OptionWgt
{
    Q_OBJECT
public:
    OptLanguagePage(AppFrame* frame, QWidget* parent);

    void createContent() override;
    void updateFromConfig() override;
    void updateSkin() override {}

    // Language id at a list index for the build's language pack (-1 outside the list).
    static int languageAt(int index, int packId);
    // List index of a language id (-1 when the list does not hold it).
    static int indexOf(int languageId, int packId);
    // The language's own name and its short code ("" for an unknown id).
    static QString languageName(int languageId);
    static QString languageCode(int languageId);

    CustomComboBox* languageList() const { return m_list; }

public slots:
    void defautLanguageComboChanged(int index);

private:
    CustomComboBox* m_list = nullptr;
};
