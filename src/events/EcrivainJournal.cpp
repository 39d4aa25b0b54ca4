// The main program's journal writer: core's SQL of the writes, with the
// calendar copies of each deleted entry (desktop calendar and Google) going
// first, and the program's own free-text readers.

#include "events/EcrivainJournal.h"

#include "core/EcrivainJournalSql.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "sync/GCalModule.h"
#include "sync/ModOutlook.h"

namespace {

// The entry's copies in the desktop calendar and in Google's go with it.
void SupprimerCopies(qint64 num) {
  if (Principale::Coche(QStringLiteral("MAJOutlook")) == 1) ExporterEvtOutlook(int(num), true, false);
  SupprimerEvtGoogle(QString::number(num));
}

}  // namespace

void EnregistrerJournalEvenements() {
  JournalEvenements::Operations operations = JournalEvenements::OperationsSql(
      {SupprimerCopies, [] { return Principale::Coche(QStringLiteral("ModeSynchro")) == 1; }});
  operations.ajouterEvenement = [](const QString& texte, int numSoc, const QString& dateTexte) {
    ::AjouterEvenement(texte, numSoc, dateTexte);
  };
  operations.supprimerEvenement = [](int num, int numSoc, const QString& date, const QString& texte) {
    return ::SupprimerEvenement(num, numSoc, date, texte);
  };
  operations.interpreterDate = [](const QString& texte) { return ::InterpreterDate(texte); };
  operations.interpreterHeure = [](const QString& texte) { return ::InterpreterHeure(texte); };
  JournalEvenements::Installer(std::move(operations));
}
