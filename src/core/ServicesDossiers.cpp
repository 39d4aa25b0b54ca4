/*
 * Forwards calls to functions that other folders install at run time, so callers depend only on
 * core. Each installed function sits in a function-local static reached through an accessor that
 * returns a reference: the Definir functions assign through it, and the calling functions test it
 * and then call through it. The test matters because calling an empty std::function throws
 * std::bad_function_call. Installing again replaces the previous function, and nothing here takes
 * a lock, so registration has to be finished before other threads make calls.
 */
#include "core/ServicesDossiers.h"

#include "core/Logs.h"

namespace {

// Built on first use, so a registration made during the static initialisation of another source
// file still finds a constructed object.
LecteurTypeEvenement& Lecteur() {
  static LecteurTypeEvenement lecteur;
  return lecteur;
}

LecteurTypesEvenement& LecteurPlusieurs() {
  static LecteurTypesEvenement lecteur;
  return lecteur;
}

}  // namespace

void DefinirLecteurTypeEvenement(LecteurTypeEvenement lecteur) {
  Lecteur() = std::move(lecteur);
  // A reader of many texts left from an earlier registration would keep answering for the old
  // rules. The order therefore matters: register the single reader first, then the one for many.
  LecteurPlusieurs() = nullptr;
}

QString TypeDEvenement(const QString& detail) { return Lecteur() ? Lecteur()(detail) : QString(); }

void DefinirLecteurTypesEvenement(LecteurTypesEvenement lecteur) { LecteurPlusieurs() = std::move(lecteur); }

QStringList TypesDEvenement(const QStringList& details) {
  if (LecteurPlusieurs()) {
    QStringList types = LecteurPlusieurs()(details);
    // Keeps one label per text, so callers can pair the two lists by index: if the reader returns
    // 2 labels for 3 texts, the third becomes an empty string, and extra labels are cut off.
    types.resize(details.size());
    return types;
  }
  QStringList types;
  types.reserve(details.size());
  for (const QString& detail : details) types << TypeDEvenement(detail);
  return types;
}

namespace {

ImporteurMailsOutlook& Importeur() {
  static ImporteurMailsOutlook importeur;
  return importeur;
}

}  // namespace

void DefinirImporteurMailsOutlook(ImporteurMailsOutlook importeur) { Importeur() = std::move(importeur); }

void ImporterMailsOutlook(int joursEnArriere, const QString& dossier) {
  if (Importeur()) Importeur()(joursEnArriere, dossier);
}

namespace {

ImporteurContactsOutlook& ImporteurContacts() {
  static ImporteurContactsOutlook importeur;
  return importeur;
}

}  // namespace

void DefinirImporteurContactsOutlook(ImporteurContactsOutlook importeur) { ImporteurContacts() = std::move(importeur); }

void ImporterContactsOutlook(const QString& dossier) {
  if (ImporteurContacts()) ImporteurContacts()(dossier);
}

namespace {

EnvoyeurMailProcessus& EnvoyeurProcessus() {
  static EnvoyeurMailProcessus envoyeur;
  return envoyeur;
}

}  // namespace

void DefinirEnvoyeurMailProcessus(EnvoyeurMailProcessus envoyeur) { EnvoyeurProcessus() = std::move(envoyeur); }

namespace {
Numeroteur& NumeroteurInstalle() {
  static Numeroteur numeroteur;
  return numeroteur;
}
}  // namespace

namespace {
EnvoyeurEmail& EnvoyeurInstalle() {
  static EnvoyeurEmail envoyeur;
  return envoyeur;
}
}  // namespace

void DefinirEnvoyeurEmail(EnvoyeurEmail envoyeur) { EnvoyeurInstalle() = std::move(envoyeur); }

namespace Courriel {
// True means only that a sender is installed; the send itself can still return false.
bool EnvoiDisponible() { return bool(EnvoyeurInstalle()); }
bool EnvoyerEmail(const QString& expediteur, const QString& destinataire, const QString& sujet, const QString& texte,
                  const QString& html, const SuiviRemise& suivi) {
  // On this path none of the callbacks in suivi is called, so the caller learns of the failure
  // from the return value alone.
  if (!EnvoyeurInstalle()) {
    Logs::LogErreur(QStringLiteral("EnvoyerEmail"), 0, QStringLiteral("Aucun envoi de courrier installé"));
    return false;
  }
  return EnvoyeurInstalle()(expediteur, destinataire, sujet, texte, html, suivi);
}
}  // namespace Courriel

namespace {
PreparateurEmail& PreparateurInstalle() {
  static PreparateurEmail preparateur;
  return preparateur;
}
}  // namespace

void DefinirPreparateurEmail(PreparateurEmail preparateur) { PreparateurInstalle() = std::move(preparateur); }

namespace Courriel {
void PreparerEmail(const QString& expediteur, const QString& destinataire, const QString& sujet, const QString& html) {
  if (PreparateurInstalle()) PreparateurInstalle()(expediteur, destinataire, sujet, html);
}
}  // namespace Courriel

void DefinirNumeroteur(Numeroteur numeroteur) { NumeroteurInstalle() = std::move(numeroteur); }

namespace Telephonie {
bool Numeroter(const QString& numero) {
  if (!NumeroteurInstalle()) {
    Logs::LogErreur(QStringLiteral("Numeroter"), 0, QStringLiteral("Aucun numéroteur installé : ") + numero);
    return false;
  }
  return NumeroteurInstalle()(numero);
}
}  // namespace Telephonie

bool EnvoyerMailProcessus(const QString& expediteur, const QString& destinataire, const QString& sujet,
                          const QString& texte, const QString& html) {
  // This slot is separate from the one behind EnvoyerEmail: installing either sender leaves the
  // other empty, and EnvoiDisponible does not reflect this one.
  if (!EnvoyeurProcessus()) {
    Logs::LogErreur(QStringLiteral("EnvoyerMailProcessus"), 0, QStringLiteral("Aucun envoi de courrier installé"));
    return false;
  }
  return EnvoyeurProcessus()(expediteur, destinataire, sujet, texte, html);
}

namespace {

LecteursTexteEvenement& LecteursTexte() {
  static LecteursTexteEvenement lecteurs;
  return lecteurs;
}

}  // namespace

// Replaces all three readers together; a member left empty in the new set falls back to its
// neutral answer even if the previous set had it.
void DefinirLecteursTexteEvenement(LecteursTexteEvenement lecteurs) { LecteursTexte() = std::move(lecteurs); }

QString NettoyerDetailEvenement(const QString& detail) {
  return LecteursTexte().nettoyer ? LecteursTexte().nettoyer(detail) : detail;
}

std::optional<int> DureeEvenement(const QString& detail) {
  return LecteursTexte().duree ? LecteursTexte().duree(detail) : std::nullopt;
}

int SocieteDansTexte(const QString& texte) { return LecteursTexte().societe ? LecteursTexte().societe(texte) : 0; }
