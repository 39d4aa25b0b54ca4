#pragma once
// The reading of a text pasted into the assistant's manual panel: the
// first record of the content analysis, field by field, into the boxes.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace LectureCollage {

// The boxes and their texts from the first record of an analysis result
// (records of 13 or 16 fields joined by ";", each ended by CR LF); every box
// is written, a field the record lacks as the empty text. nullopt when the
// record has 11 fields or fewer.
std::optional<QList<std::pair<QString, QString>>> ChampsDepuisAnalyse(const QString& resultat);

// What a change of the paste box writes: nothing for a text of six
// characters or fewer; otherwise the boxes of its analysis.
std::optional<QList<std::pair<QString, QString>>> Lire(const QString& texte);

}  // namespace LectureCollage
