// Shows the output of an invoice for a person to look at under a display:
// the print preview of invoice FC-57 (two pages: the firm's header, the
// company block, the nine lines and the totals), then the composer holding
// its PDF. outil_sorties_finance <seconds>.

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "mail/FormRecupMails.h"
#include "platform/Environnement.h"
#include "sales/FenetresVentes.h"
#include "sales/FormDetailFinance.h"
#include "templates/FenetresModeles.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Builds a throwaway database with one company, its contacts, a template and a nine-line invoice,
// then opens that invoice in its editor and triggers one of its outputs. Modele() returns the
// template's HTML, whose #...# markers stand where the invoice's values go, and main stores it
// under the name Facture. The folder, user and clock are set before the base is opened, and the
// rows are written before the editor is loaded. Two timers then drive the run, one to open the
// output and one to quit. A second argument "mail" picks the composer, anything else the print
// preview.
QString Modele() {
  QString lignes;
  // arg replaces every %1 of the row at once: for i = 3 the cells hold #Article3#, #Quantite3#,
  // #Montant3# and so on.
  for (int i = 1; i <= 9; ++i)
    lignes += QStringLiteral("<tr><td>#Article%1#</td><td align=right>#Quantite%1#</td><td align=right>#Montant%1#</td>"
                             "<td align=right>#TVA%1#</td><td align=right>#PUHT%1#</td><td align=right>#TTC%1#</td></tr>")
                  .arg(i);
  QString conditions;
  for (int i = 1; i <= 30; ++i)
    conditions += QStringLiteral("<p>Article %1 des conditions générales de vente : le règlement s'effectue à 30 jours.</p>").arg(i);
  // Both texts go in through a single arg call, so nothing inside the first can be taken for the
  // %2 marker. The percent signs of the widths stay as they are, since no digit follows them.
  return QStringLiteral(
             "<html><body><table width=100%><tr><td><h2>Quorvel SARL</h2>2 quai de l'Odet<br>29000 Quimper<br>"
             "Siret 123 456 789 00012</td><td align=right><h1>Facture FC-#Numero#</h1>Date : #DateCreation#</td></tr></table>"
             "<p style='margin-left:300px'><b>#Soc#</b><br>#DetailSoc#</p><p>Objet : #Objet#</p>"
             "<table width=100% border=1 cellspacing=0 cellpadding=3><tr><th>Article</th><th>Qté</th><th>Prix HT</th>"
             "<th>TVA %</th><th>Montant HT</th><th>Montant TTC</th></tr>%1</table>"
             "<p align=right>Total HT : #TotalHT#<br>TVA : #TVA#<br><b>Total TTC : #TotalTTC#</b></p>%2</body></html>")
      .arg(lignes, conditions);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  Principale::Chemin = dossier.path();
  qputenv("TEMP", (dossier.path() + QStringLiteral("/temp")).toLocal8Bit());
  // The file and its tables must exist before OuvrirBase and the inserts below.
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  Principale::Public.DefinirTexte(QStringLiteral("Detail"), QStringLiteral("Quorvel SARL"));
  Horloge::Fixer(QDateTime(QDate(2026, 3, 3), QTime(10, 0)));
  auto base = OuvrirBase();
  (void)base->Executer(QStringLiteral("INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Email) VALUES "
                                      "(12, 'L''Atelier d''Anaïs & Fils', '3 rue de l''Église', '29000', 'Quimper', NULL)"));
  (void)base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom, Email) VALUES "
                                      "(12, 'O''Neil', 'Zoé', 'zoe.oneil@atelier-anais.fr'), (12, 'Le Goff', NULL, 'compta@atelier-anais.fr')"));
  (void)base->Executer(QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Facture', ?, 1)"), {Modele()});
  const char* articles[] = {"Conseil stratégique", "Déplacement à l'étranger", "Formation \"Excel\"", "Audit & contrôle",
                            "Licence annuelle", "Maintenance <niveau 2>", "Support téléphonique", "Frais de dossier", "Remise fidélité"};
  // The two lists must grow in step with the bound values: each turn adds four columns, three
  // question marks and a literal 20 for the TVA. The first turn gives Article1 to TVA1 with
  // quantity 1 and amount 45.5, the last Article9 to TVA9 with 9 and 409.5.
  QString colonnes, valeurs;
  QVariantList parametres;
  for (int i = 0; i < 9; ++i) {
    colonnes += QStringLiteral(", Article%1, Quantite%1, Montant%1, TVA%1").arg(i + 1);
    valeurs += QStringLiteral(", ?, ?, ?, 20");
    parametres << QString::fromUtf8(articles[i]) << (i + 1) << 45.5 * (i + 1);
  }
  (void)base->Executer(QStringLiteral("INSERT INTO Finance (Num, NumSoc, TypeDocument, Numero, DateCreation, Objet, Devise, "
                                      "Utilisateur%1) VALUES (430, 12, 'Facture', 57, '2026-03-03 00:00:00', "
                                      "'Mission d''accompagnement', 'EUR', 'jdupont'%2)")
                           .arg(colonnes, valeurs),
                       parametres);
  // Windows are asked for by name below, so their registration comes first.
  EnregistrerFenetresVentes();
  EnregistrerFenetresModeles();
  EnregistrerFenetresMail();
  auto* editeur = static_cast<FormDetailFinance*>(Fenetres::AuPremierPlan(QStringLiteral("FormDetailFinance")));
  editeur->move(10, 20);
  // This is the row's Num, 430, and not the invoice's Numero, 57, which is the one printed.
  editeur->Boite(QStringLiteral("Num"))->setText(QStringLiteral("430"));
  // The row was inserted without any total, so the totals are worked out here, before an output is
  // asked for.
  editeur->CalculerTotaux();
  const bool composeur = argc > 2 && QString::fromLatin1(argv[2]) == u"mail";
  // The delay counts from here, but the code runs only once exec has started the event loop.
  QTimer::singleShot(500, [editeur, composeur] {
    if (!composeur) {
      editeur->MenuImprimerElement_Click();
      if (QWidget* apercu = Fenetres::Instance(QStringLiteral("frmPrintPreview"))) {
        apercu->setGeometry(300, 10, 1000, 960);
      }
      return;
    }
    // The entry is chosen by position, so this depends on the order of the menu's actions.
    editeur->MenuEnvoyerPDF()->actions().first()->trigger();
    if (QWidget* mail = Fenetres::Instance(QStringLiteral("FormEnvoiMail"))) mail->setGeometry(300, 30, 1200, 850);
  });
  // The argument is in seconds: 5 gives 5000 ms, and without one the tool quits after 8 seconds. A
  // value of 0 quits before the output opens at 500 ms.
  QTimer::singleShot(argc > 1 ? QString::fromLatin1(argv[1]).toInt() * 1000 : 8000, &application, &QApplication::quit);
  return application.exec();
}
