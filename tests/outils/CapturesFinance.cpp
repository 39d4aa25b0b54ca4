// Shows the financial-document editor on a new invoice and the template
// editor's variable list, with messy data, for a person to look at under a
// display: outil_captures_finance <seconds>.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "templates/FenetresModeles.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

// Everything the windows show is written first: the folder, the empty base, the company and its
// past invoice lines. The windows are then registered, opened and filled. Typing and deletion wait
// in timers, which fire once exec() runs the event loop.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  auto base = OuvrirBase();
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville) VALUES "
                                "(1, 'ACME', '12 rue de l''Église', '75001', 'Paris')"));
  const char* articles[] = {"Conseil", "conseil stratégique", "Déplacement à l'étranger", "Formation \"Excel\"",
                            "Audit & contrôle", "Licence annuelle", "Maintenance", "Support <niveau 2>"};
  // The amount grows before it is bound, so the first article is stored at 97.5 and the eighth at
  // 220.
  double montant = 80;
  for (const char* article : articles) {
    (void)base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, DateCreation, Article1, Montant1) VALUES "
                                  "(1, datetime('now', '-3 days'), ?, ?)"),
                   {QString::fromUtf8(article), montant += 17.5});
  }
  // The windows are asked for by name below, so both families have to be registered before that.
  EnregistrerFenetresVentes();
  EnregistrerFenetresModeles();
  QWidget* modeles = Fenetres::AuPremierPlan(QStringLiteral("FormNewModeles"));
  modeles->move(1000, 20);
  // The cast is unchecked: the name has to stay registered to a FormDetailFinance.
  auto* editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(QStringLiteral("FormDetailFinance")));
  editeur->move(10, 20);
  editeur->Boite(QStringLiteral("TypeDocument"))->setText(QStringLiteral("Facture"));
  editeur->Boite(QStringLiteral("Soc"))->setText(QStringLiteral("ACME"));
  editeur->Boite(QStringLiteral("NumSoc"))->setText(QStringLiteral("1"));
  editeur->Boite(QStringLiteral("Article1"))->setText(QStringLiteral("Conseil"));
  editeur->Boite(QStringLiteral("Quantite1"))->setText(QStringLiteral("2,5"));
  editeur->Boite(QStringLiteral("Montant1"))->setText(QStringLiteral("100,00"));
  editeur->Boite(QStringLiteral("TVA1"))->setText(QStringLiteral("20"));
  editeur->CalculerTotaux();
  QTimer::singleShot(300, [editeur] {
    QLineEdit* ligne2 = editeur->Boite(QStringLiteral("Article2"));
    ligne2->setFocus();
    ligne2->setText(QStringLiteral("Co"));
    // setText() does not emit textEdited, which Qt keeps for the user's typing; it is emitted by
    // hand so that what listens to typing reacts to "Co".
    Q_EMIT ligne2->textEdited(ligne2->text());
  });
  // "suppression": a numbered invoice of a messy company is deleted from the
  // editor; the refusal is recorded and the actions menu offers the credit note.
  if (argc > 2 && QString::fromLatin1(argv[2]) == u"suppression") {
    (void)base->Executer(QStringLiteral(
        "INSERT INTO Societes (Num, RaisonSociale) VALUES (2, 'L''Été « Dupont & Fils » %')"));
    (void)base->Executer(QStringLiteral(
        "INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero, DateCreation, Article1, Quantite1, Montant1, TVA1, "
        "TotalTTC, Objet, Reference) VALUES (500, 2, 'Facture', 41, datetime('now'), 'Déplacement à l''étranger', 2, "
        "1607.18, 20, 3857.23, NULL, '')"));
    // Static because the timer below fires after this block has ended; the lambda can also use it
    // without capturing it.
    static std::shared_ptr<RepondeurScripte> repondeur = RepondeurScripte::Installer();
    QTimer::singleShot(600, [editeur] {
      editeur->Boite(QStringLiteral("Num"))->setText(QStringLiteral("500"));
      editeur->MenuSupprimerFinance_Click();
      // The text goes through "%s" because it may quote the company name, whose "%" would
      // otherwise be read as a format.
      for (const QString& texte : repondeur->Textes()) qInfo("%s", qPrintable(texte));
    });
  }
  // Seconds become milliseconds: "20" gives 20000. Text that is not a number gives 0, which quits
  // before the 300 and 600 ms steps.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
