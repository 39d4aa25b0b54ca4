#pragma once
// Procedures of later folders that other folders use without including
// them: the owning folder hands each one to core when it registers. Until it
// has, each answers its neutral value.

#include <QString>
#include <functional>

// The template merges are in FusionDocuments.

// The label of an event's type, read from its text by the events folder.
using LecteurTypeEvenement = std::function<QString(const QString& detail)>;
void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur);
// Empty while no reader is registered.
QString TypeDEvenement(const QString& detail);
