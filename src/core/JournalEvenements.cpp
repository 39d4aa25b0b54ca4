/*
 * Passes journal writes on to operations that another module installs, then tells the notifier
 * which companies' journals changed. The entry operations first look for their installed function,
 * then check the right, call the function and signal the companies it answers. Signals go through
 * Signaler, which emits at once or, while a NoticesGroupees lives, keeps the company in a list
 * shared by the whole program. Installer has to run before a write can succeed.
 */
#include "core/JournalEvenements.h"

#include "core/Base.h"
#include "core/Droits.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"

#include <QSet>
#include <utility>

namespace JournalEvenements {

namespace {

// Built at first use, so Installer may be called even during another file's static initialisation.
Operations& Installees() {
  static Operations operations;
  return operations;
}

// The right to create events governs every write of the journal.
bool Autorise() {
  if (Habilitation(Droit::CreationEvenements)) return true;
  AfficherMessage(QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"), 0);
  return false;
}

// An operation of a folder that has not registered: logged, not written.
bool Present(bool present, const char* operation) {
  if (!present)
    Logs::LogErreur(QStringLiteral("JournalEvenements.") + QLatin1String(operation), 0,
                    QStringLiteral("aucun écrivain du journal installé"));
  return present;
}

// The notices kept back while a group lives, each company once, in order.
struct Retenue {
  int groupes = 0;
  QList<qint64> societes;
};

Retenue& Retenues() {
  static Retenue retenue;
  return retenue;
}

void Signaler(qint64 numSoc) {
  Retenue& retenue = Retenues();
  // With a group open, signals for companies 7, 3, 7 are kept as 7, 3; with none open, each call
  // emits at once.
  if (retenue.groupes > 0) {
    if (!retenue.societes.contains(numSoc)) retenue.societes << numSoc;
    return;
  }
  Q_EMIT Notificateur::Instance().EvenementsModifies(int(numSoc));
}

// Emits directly rather than through Signaler, so a group opened by a receiver meanwhile does not
// hold these notices back again.
void EnvoyerRetenues() {
  // Taken out first: a view's refresh may write and notify again.
  const QList<qint64> societes = std::exchange(Retenues().societes, {});
  for (const qint64 numSoc : societes) Q_EMIT Notificateur::Instance().EvenementsModifies(int(numSoc));
}

// One signal a company, in the order they came.
void SignalerUneFois(const QList<qint64>& societes) {
  // Signaler drops duplicates only while a group is open, so the set does it for direct sending:
  // 5, 5, 8 gives one signal for 5 and one for 8.
  QSet<qint64> signalees;
  for (const qint64 numSoc : societes)
    if (!signalees.contains(numSoc)) {
      signalees.insert(numSoc);
      Signaler(numSoc);
    }
}

}  // namespace

void Installer(Operations operations) { Installees() = std::move(operations); }

bool EstInstalle() { return bool(Installees().ajouter); }

std::optional<qint64> Ajouter(Base& base, const Entree& entree) {
  // The provider is tested before the right, so that a missing one is logged without a rights
  // message being shown.
  if (!Present(bool(Installees().ajouter), "Ajouter") || !Autorise()) return std::nullopt;
  const std::optional<qint64> num = Installees().ajouter(base, entree);
  if (num) Signaler(entree.numSoc);
  return num;
}

bool AjouterLigne(Base& base, qint64 num, const QString& ligne) {
  if (!Present(bool(Installees().ajouterLigne), "AjouterLigne") || !Autorise()) return false;
  // The caller knows only the entry's number; the company to signal comes from the provider, and
  // nullopt means not written.
  const std::optional<qint64> numSoc = Installees().ajouterLigne(base, num, ligne);
  if (numSoc) Signaler(*numSoc);
  return numSoc.has_value();
}

bool Modifier(Base& base, qint64 num, const Modification& modification) { return Modifier(base, QList<qint64>{num}, modification); }

bool Modifier(Base& base, const QList<qint64>& nums, const Modification& modification) {
  if (!Present(bool(Installees().modifier), "Modifier") || !Autorise()) return false;
  // One transaction spans the whole loop: a failure on the third entry returns before Valider, so
  // the first two changes are not kept either.
  Transaction transaction(base);
  if (!transaction.EstOuverte()) return false;
  QList<qint64> societes;
  for (const qint64 num : nums) {
    const std::optional<qint64> numSoc = Installees().modifier(base, num, modification);
    if (!numSoc) return false;
    societes << *numSoc;
  }
  // Signals come after this step, so a commit that fails announces nothing.
  if (!transaction.Valider()) return false;
  // An entry moved to another company changes that company's journal too.
  if (modification.numSoc && !nums.isEmpty()) societes << *modification.numSoc;
  SignalerUneFois(societes);
  return true;
}

bool RemplacerTexte(Base& base, qint64 num, const QString& detail) {
  // The optionals left unset keep their columns as they are.
  Modification modification;
  modification.detail = detail;
  return Modifier(base, num, modification);
}

bool Supprimer(Base& base, const QList<qint64>& nums, Retrait retrait) {
  if (!Present(bool(Installees().supprimer), "Supprimer") || !Autorise()) return false;
  const std::optional<QList<qint64>> societes = Installees().supprimer(base, nums, retrait);
  if (!societes) return false;
  SignalerUneFois(*societes);
  return true;
}

bool Supprimer(Base& base, qint64 num) { return Supprimer(base, QList<qint64>{num}); }

std::optional<QList<qint64>> EntreesDe(Base& base, qint64 numSoc) {
  Enregistrements lignes =
      base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Evenements WHERE NumSoc = ? ORDER BY Num"), {numSoc});
  // nullopt means the list could not be read; a company without entries gives an empty list.
  if (!lignes.EstOuvert()) return std::nullopt;
  QList<qint64> nums;
  for (; !lignes.EstFin(); lignes.Suivant()) nums << lignes.Champ(0).toLongLong();
  // Checked after the loop so that a reading cut short is not taken for the full list by a caller
  // about to delete from it.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return nums;
}

void AjouterEvenement(const QString& texte, int numSoc, const QString& dateTexte) {
  if (Present(bool(Installees().ajouterEvenement), "AjouterEvenement")) Installees().ajouterEvenement(texte, numSoc, dateTexte);
}

bool SupprimerEvenement(int numEvenement, int numSoc, const QString& date, const QString& texte) {
  if (!Present(bool(Installees().supprimerEvenement), "SupprimerEvenement")) return false;
  return Installees().supprimerEvenement(numEvenement, numSoc, date, texte);
}

QString InterpreterDate(const QString& texte) {
  // Calling an empty std::function throws, hence the test; unlike the writes, a missing reader is
  // not logged.
  return Installees().interpreterDate ? Installees().interpreterDate(texte) : QString();
}

QString InterpreterHeure(const QString& texte) {
  return Installees().interpreterHeure ? Installees().interpreterHeure(texte) : QString();
}

// A count rather than a flag, so groups may nest: an inner one ending takes it from 2 to 1 and
// sends nothing.
NoticesGroupees::NoticesGroupees() { ++Retenues().groupes; }

NoticesGroupees::~NoticesGroupees() {
  if (--Retenues().groupes == 0) EnvoyerRetenues();
}

void NoticesGroupees::Relacher() {
  // Sent as notices, not kept back again by this group.
  const int groupes = std::exchange(Retenues().groupes, 0);
  EnvoyerRetenues();
  // While the count was 0, writes made by a refreshing view were signalled at once; restoring it
  // resumes the holding back for the groups still alive.
  Retenues().groupes = groupes;
}

}  // namespace JournalEvenements
