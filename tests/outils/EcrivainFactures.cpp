// Saves new invoices through the financial-document record, as a workstation
// does while another saves too.
// usage: outil_factures <dossier de la base> <nombre>

#include "events/EcrivainJournal.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "sales/DocumentFinance.h"

#include <QApplication>
#include <cstdio>

// Builds a fresh EtatFinance for each invoice and hands it to
// DocumentFinance::EnregistrerElementFinancier, one save after the other. The folder, the amount
// format and the user name are set before the first save. The exit code carries the outcome: 2 for
// a wrong argument count, 4 at the first save whose result is not Enregistre, 0 otherwise.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  EnregistrerJournalEvenements();
  if (argc != 3) return 2;
  Principale::Chemin = QString::fromLocal8Bit(argv[1]);
  Principale::FormatMontant = QStringLiteral("0.00");
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("poste"));
  const auto reponses = RepondeurScripte::Installer();
  // toInt gives 0 for text that is not a number, and the loop then saves nothing.
  const int nombre = QString::fromLatin1(argv[2]).toInt();
  for (int i = 0; i < nombre; ++i) {
    EtatFinance etat;
    etat.Definir(QStringLiteral("TypeDocument"), QStringLiteral("Facture"));
    etat.Definir(QStringLiteral("Soc"), QStringLiteral("ACME"));
    etat.Definir(QStringLiteral("Article1"), QStringLiteral("Conseil %1").arg(i));
    etat.Definir(QStringLiteral("TotalTTC"), QStringLiteral("120,00"));
    if (DocumentFinance::EnregistrerElementFinancier(etat).resultat != DocumentFinance::Resultat::Enregistre) {
      std::fprintf(stderr, "facture %d : %s\n", i, qPrintable(reponses->Textes().join(u'|')));
      return 4;
    }
  }
  return 0;
}
