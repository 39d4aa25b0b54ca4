#pragma once
// The one writer of the journal (table Evenements). Every folder writes its
// entries through these operations; the events folder installs them when it
// registers. Each write first checks the right to create events (refused:
// the user is told, nothing is written, the answer is "not written"), binds
// every value, and after a write tells the notifier that the company's
// journal changed. The operations that take a Base run on the caller's
// connection, inside the caller's transaction when one is open.
// Without an installed provider each operation logs and answers "not written".

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Base;

namespace JournalEvenements {

// A new entry with its own columns. Dates are base texts
// ('YYYY-MM-DD HH:MM:SS'); an empty DtMAJ is the time of the write.
struct Entree {
  qint64 num = 0;  // the key to give the row (distributed base); 0: the next free one
  qint64 numSoc = 0;
  QString dateEvenement;
  QString dateCreation;
  QString utilisateur;
  QString detail;
  QString dtMAJ;
};

// The columns a change of an existing entry sets; the others stay. DtMAJ is
// always stamped: with dtMAJ when given, else the time of the write.
struct Modification {
  std::optional<qint64> numSoc;
  std::optional<QString> dateEvenement;
  std::optional<QString> dateCreation;
  std::optional<QString> utilisateur;
  std::optional<QString> detail;
  QString dtMAJ;
};

// How the rows of a deletion go: marked "DELETED" in synchronised mode so
// that the other workstations learn of it, removed otherwise; or removed in
// every mode, with the company they belong to when it is removed for good;
// or removed in every mode by a caller that has dealt with their calendar
// copies itself (the Google run deleting what was deleted in Google).
enum class Retrait { SelonMode, Definitif, SansCopies };

// What the provider does once the right is checked. numSoc answers are the
// companies whose journal changed, for the notifier.
struct Operations {
  std::function<std::optional<qint64>(Base&, const Entree&)> ajouter;
  std::function<std::optional<qint64>(Base&, qint64 num, const QString& ligne)> ajouterLigne;
  std::function<std::optional<qint64>(Base&, qint64 num, const Modification&)> modifier;
  std::function<std::optional<QList<qint64>>(Base&, const QList<qint64>& nums, Retrait retrait)> supprimer;
  std::function<void(const QString& texte, int numSoc, const QString& dateTexte)> ajouterEvenement;
  std::function<bool(int numEvenement, int numSoc, const QString& date, const QString& texte)> supprimerEvenement;
  // The free-text readers of the quick entries' preview.
  std::function<QString(const QString& texte)> interpreterDate;
  std::function<QString(const QString& texte)> interpreterHeure;
};
void Installer(Operations operations);
// Tests: whether a provider is installed.
bool EstInstalle();

// Adds the entry; its Num, nullopt when not written.
std::optional<qint64> Ajouter(Base& base, const Entree& entree);
// Appends "\r\n" + ligne to the entry's Detail.
bool AjouterLigne(Base& base, qint64 num, const QString& ligne);
// Replaces the entry's text, and the other columns the change gives.
bool Modifier(Base& base, qint64 num, const Modification& modification);
bool RemplacerTexte(Base& base, qint64 num, const QString& detail);
// The same change of every entry of the list, all or none (a bulk command's
// move of a company's journal).
bool Modifier(Base& base, const QList<qint64>& nums, const Modification& modification);
// Deletes the entries: their desktop-calendar and Google copies first, then
// the rows as retrait says. An empty list deletes nothing and succeeds.
bool Supprimer(Base& base, const QList<qint64>& nums, Retrait retrait = Retrait::SelonMode);
bool Supprimer(Base& base, qint64 num);
// The numbers of a company's entries, for a caller that deletes them all.
std::optional<QList<qint64>> EntreesDe(Base& base, qint64 numSoc);

// A line of free text turned into an event (the events folder's
// AjouterEvenement), and the confirmed deletion of one event with what
// follows on screen (its SupprimerEvenement).
void AjouterEvenement(const QString& texte, int numSoc, const QString& dateTexte);
bool SupprimerEvenement(int numEvenement, int numSoc, const QString& date, const QString& texte);

// The date ("dd/mm/yyyy") and the time ("hh:mm") a line of free text names,
// as the events folder reads them; empty without a provider.
QString InterpreterDate(const QString& texte);
QString InterpreterHeure(const QString& texte);

// While one lives, the notices of journal changes are kept back instead of
// sent, each company once in the order it came; they go at Relacher and when
// the last one ends. For a long command that writes many entries while the
// window keeps running (the campaign run): the views refresh a few times,
// not once per entry.
class NoticesGroupees {
 public:
  NoticesGroupees();
  ~NoticesGroupees();
  NoticesGroupees(const NoticesGroupees&) = delete;
  NoticesGroupees& operator=(const NoticesGroupees&) = delete;
  // Sends what is kept back now.
  void Relacher();
};

}  // namespace JournalEvenements
