// The translation catalogues as written (Lang_<code>.ts under TS_DIR).
#pragma once

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <map>

// Source text -> its translations in every context of a catalogue.
inline std::multimap<QString, QString> CatalogueTexts(const QString &lang)
{
    std::multimap<QString, QString> out;
    QFile file(QStringLiteral(TS_DIR "/Lang_%1.ts").arg(lang));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation"))
            out.emplace(source, xml.readElementText());
    }
    return out;
}
