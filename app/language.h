// The windows' words from the catalogues the answers come from: the model window's captions, its
// tooltips and dialogs through a QTranslator that looks them up there. The main window's own
// captions stay as they stand in every language.
#pragma once

#include <QString>
#include <QTranslator>

class CatalogueTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// The language chosen (lang, one of longwire-cli's --lang choices, else the environment's as GNU
// tools choose it) for every word from here on, the windows' captions too.
void chooseLanguage(const QString& lang = QString());
