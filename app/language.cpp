/*
 * Answers Qt's translation lookups from the program's own catalogues: chooseLanguage sets the
 * language and installs the translator, whose translate Qt then calls.
 */
#include "language.h"

#include "words.h"

#include <QCoreApplication>

#include <cstring>

QString CatalogueTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                       int) const
{
    // The main window keeps its own captions in every language; its chart's menu is the ham's.
    const bool mainWindow = context && std::strcmp(context, "TfrmMain") == 0;
    if (!sourceText || !context || (mainWindow && !(disambiguation && std::strcmp(disambiguation, "menu") == 0)))
        return {};
    const char* found = disambiguation && *disambiguation ? ::trc(disambiguation, sourceText) : ::tr(sourceText);
    // The same pointer back means no translation; the null QString makes Qt fall back to the
    // source text.
    return found == sourceText ? QString() : QString::fromUtf8(found);
}

void chooseLanguage(const QString& lang)
{
    setLanguage(lang.isEmpty() ? languageFromEnvironment() : languageOf(lang.toStdString()));
    static CatalogueTranslator* translator = nullptr;
    // Installed once, and not before the application exists, which owns it as its parent.
    if (!translator && QCoreApplication::instance()) {
        translator = new CatalogueTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator);
    }
}
