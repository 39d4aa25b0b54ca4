// The financial documents screen on documents with accents, apostrophes,
// empty and Null values, for a person to look at: outil_ecran_finance
// [picture]. Without a picture path the window stays open.

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/FusionDocuments.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "sales/FenetresVentes.h"
#include "sales/FormFinance.h"
#include "sales/NomsVentes.h"
#include "templates/FusionTexte.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

// Fills a throwaway base with companies, documents and a template, installs the merge function,
// then opens the screen and clicks one document in its tree. The set-up comes before the window
// because the screen is shown from these rows and settings.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTemporaryDir dossier;
  // Points these variables at the temporary folder for this process, so that code looking them up
  // writes there and not in the user's own folders.
  for (const char* variable : {"TEMP", "APPDATA", "ALLUSERSPROFILE"}) qputenv(variable, QFile::encodeName(dossier.path()));
  Principale::Chemin = dossier.path();
  QDir().mkpath(dossier.path() + QStringLiteral("/PJ"));
  Schema::CreerBaseVide(dossier.path() + QStringLiteral("/Brennix.dat"));
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("jdupont"));
  Principale::FormatMontant = QStringLiteral("0.00");
  const QDate aujourdhui = Horloge::Aujourdhui();
  // Gives midnight of the day that lies the given number of days before today, in the base's text
  // form.
  const auto jour = [&](int avant) { return Horloge::TexteBase(QDateTime(aujourdhui.addDays(-avant), QTime(0, 0))); };
  std::shared_ptr<Base> base = OuvrirBase();
  // A refused write is reported but does not stop the tool: the screen still opens, without those
  // rows.
  const auto exiger = [](bool ok) {
    if (!ok) std::fprintf(stderr, "écriture refusée par la base\n");
  };
  exiger(base->Executer(QStringLiteral(
      "INSERT INTO Societes (Num, RaisonSociale, NomContact, Adresse1, CP, Ville, Pays) VALUES "
      "(1, 'ACME', 'Anaïs O''Neil', '3 rue de l''Église', '29200', 'Brest', 'France'), "
      "(2, 'L''Épicerie « Chez Zoé » & Fils Réunis', NULL, NULL, NULL, NULL, NULL), (3, '', '', '', '', '', '')")));
  // soc refers to the companies numbered above and avant is the age in days. regleApres counts
  // days from creation to payment, -1 meaning unpaid. A null etat or devise becomes a Null in the
  // base, while "" stays an empty text.
  const struct {
    int soc;
    const char* type;
    int avant;
    double total;
    const char* etat;
    const char* devise;
    int regleApres;
  } documents[] = {
      {1, "Devis", 12, 1234.50, nullptr, "USD", -1},
      {2, "devis", 40, 12345678.90, "Accepté", "EUR", -1},
      {1, "Facture", 45, 1234.50, nullptr, "EUR", -1},
      {1, "Facture", 20, 100.60, "Réglé", "EUR", 10},
      {2, "Facture", 5, 50.70, "Annulée", nullptr, -1},
      {3, "Avoir", 2, 0, "", "EUR", -1},
  };
  // For the paid invoice, created 20 days ago and settled 10 days later, the payment date is
  // jour(20 - 10), ten days ago.
  for (const auto& d : documents)
    exiger(base->Executer(
        QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation, TotalTTC, Etat, Devise, DateReglement, "
                       "Utilisateur, Article1, Conditions, Reference) VALUES (?, ?, ?, ?, ?, ?, ?, 'jdupont', "
                       "'Conseil d''orientation', 'Paiement à 30 jours', 'AB-3')"),
        {d.soc, QString::fromUtf8(d.type), jour(d.avant), d.total, d.etat ? QVariant(QString::fromUtf8(d.etat)) : QVariant(),
         d.devise ? QVariant(QString::fromUtf8(d.devise)) : QVariant(),
         d.regleApres < 0 ? QVariant() : QVariant(jour(d.avant - d.regleApres))}));
  exiger(base->Executer(
      QStringLiteral("INSERT INTO Modeles (NomModele, Contenu, TypeModele) VALUES ('Facture', ?, 1)"),
      {QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\"></head><body>"
                      "<h2>#RaisonSociale#</h2><p>#Adresse1#</p><h3>Facture — réf. #Reference#</h3>"
                      "<table border=1 cellpadding=4><tr><th>Article</th><th>Montant TTC</th></tr>"
                      "<tr><td>Conseil d'orientation</td><td align=right>#TotalTTC#</td></tr></table>"
                      "<p>Conditions de règlement : 30 jours fin de mois.</p></body></html>")}));
  // The merge is handed over as a function, so it has to be installed before a document is clicked
  // below. It passes the three numbers on and asks for HTML mode.
  FusionDocuments::DefinirFusionHtml([](const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance) {
    return RemplacerChamps(texte, numSoc, numContact, numFinance, ModeTexte::Html);
  });
  // A static member, so it can be set before the screen exists.
  FormFinance::s_dureeCurseurMs = 0;
  EnregistrerFenetresVentes();
  auto* ecran = static_cast<FormFinance*>(Fenetres::AuPremierPlan(NomsVentes::FormFinance::Nom));
  ecran->resize(1560, 960);
  ecran->move(10, 10);
  auto* arbre = ecran->findChild<QTreeWidget*>(QStringLiteral("ListeFin"));
  // Indexes count from 0: the third child of the third top-level item. If the tree has fewer, the
  // pointer is null and no document is clicked.
  QTreeWidgetItem* facture = arbre->topLevelItem(2) ? arbre->topLevelItem(2)->child(2) : nullptr;
  if (facture) ecran->ListeFin_NodeClick(facture);
  if (argc < 2) return application.exec();
  // The delay lets the event loop draw the window before it is grabbed. Capturing by reference
  // works because main() is still inside exec() when the timer fires.
  QTimer::singleShot(800, [&] {
    // The image format follows from the extension of the given path.
    ecran->grab().save(QString::fromLocal8Bit(argv[1]));
    application.quit();
  });
  return application.exec();
}
