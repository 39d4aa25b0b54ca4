#pragma once
// Procedures of later folders that other folders use without including
// them: the owning folder hands each one to core when it registers. Until it
// has, each answers its neutral value.

#include <QString>
#include <functional>

// The plain-text field merge of the template folder: the text with its fields between
// hash signs replaced from a company, a contact and a financial document.
using FusionChamps = std::function<QString(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance)>;
void DefinirFusionChamps(FusionChamps fusion);
// The text unchanged while no merge is registered.
QString FusionnerChamps(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance);

// The label of an event's type, read from its text by the events folder.
using LecteurTypeEvenement = std::function<QString(const QString& detail)>;
void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur);
// Empty while no reader is registered.
QString TypeDEvenement(const QString& detail);
