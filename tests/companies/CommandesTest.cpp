/*
 * Puts the company screen in a known state for the list commands, then reads back what they did to
 * the database, the log and the menu. SetUp builds on ListeTest's screen and base, then fixes the
 * clock, scripts the input box and records process triggers. A test inserts rows, shows or selects
 * companies, runs a command, and compares histories, counts or whole snapshots. Hooks set outside
 * the fixture would outlast it, so TearDown resets them before the screen and base go.
 */
#include "CommandesTest.h"
#include "TemoinProcessus.h"

#include "core/DeclenchementProcessus.h"
#include "companies/ExecutionCommande.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "mail/FormRecupMails.h"
#include "sales/FenetresVentes.h"
#include "settings/FormParametres.h"
#include "templates/FenetresModeles.h"
#include "agenda/FormListeActions.h"

#include "core/Fichiers.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

void CommandesTest::SetUp() {
  ListeTest::SetUp();
  Horloge::Fixer(maintenant);
  saisies = RepondeurSaisieScripte::Installer();
  OublierAppelsProcessus();
  EnregistrerFenetresVentes();
  EnregistrerFenetresMail();
  EnregistrerFenetresModeles();
  EnregistrerFenetresParametres();
  EnregistrerFenetresAgenda();
  // The card's boxes and pick lists that the card itself brings.
  for (const char* nom : {"RaisonSociale", "NomContact", "Email", "NumContact", "DetailVCard0"}) {
    // A box the screen already has is kept, so a lookup by name does not meet a second one.
    if (ecran->findChild<QObject*>(QLatin1String(nom))) continue;
    // The screen is the parent and deletes the box with itself.
    auto* boite = new QLineEdit(ecran.get());
    boite->setObjectName(QLatin1String(nom));
  }
  for (const char* nom : {"ListeUtilisateurs", "ListeStatutsJuridiques", "ListeUtil", "ListeActivites", "ListeTypeDoc"}) {
    if (ecran->findChild<QObject*>(QLatin1String(nom))) continue;
    auto* liste = new QListWidget(ecran.get());
    liste->setObjectName(QLatin1String(nom));
    liste->hide();
  }
  if (!ecran->findChild<QObject*>(QStringLiteral("ListeSuivi"))) {
    auto* suivi = new QTreeWidget(ecran.get());
    suivi->setObjectName(QStringLiteral("ListeSuivi"));
  }
}

void CommandesTest::TearDown() {
  CommandesListe::ExecutionCommande::DefinirPanne({});
  DefinirRepondeurSaisie(nullptr);
  // Empties the list of triggers; the recording engine stays at the hook.
  OublierAppelsProcessus();
  ListeTest::TearDown();
}

// Fills the card's boxes straight from the row. An unknown number fails the assertion before the
// card changes, but only leaves this helper: the calling test goes on.
void CommandesTest::Montrer(qint64 num) {
  Enregistrements ligne =
      base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Societes WHERE Num = ?"), {num});
  ASSERT_FALSE(ligne.EstFin());
  ecran->DefinirNum(QString::number(num));
  ecran->Categorie()->setText(ligne.Texte(QStringLiteral("Categorie")));
  for (const char* nom : {"RaisonSociale", "NomContact", "Email"})
    ecran->findChild<QLineEdit*>(QLatin1String(nom))->setText(ligne.Texte(QLatin1String(nom)));
}

// Each number is followed by a blank, the last one too: {3, 8} gives "3 8 ", and an empty list
// gives an empty string.
void CommandesTest::Selectionner(const QList<qint64>& numeros) {
  QString selection;
  for (const qint64 num : numeros) selection += QString::number(num) + u' ';
  ecran->DefinirSelectionMultiple(selection);
}

QVariant CommandesTest::Valeur(const QString& sql, const QVariantList& parametres) const {
  return base->Valeur(sql, parametres).valeur;
}

// Sorted by Num because events made by Evenement all bear the same date.
QStringList CommandesTest::Historique(qint64 numSoc) const {
  QStringList lignes;
  Enregistrements evts = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? ORDER BY Num"), {numSoc});
  for (; !evts.EstFin(); evts.Suivant()) lignes << evts.Texte(QStringLiteral("Detail"));
  return lignes;
}

QString CommandesTest::Categorie(qint64 num) const {
  return Valeur(QStringLiteral("SELECT Categorie FROM Societes WHERE Num = ?"), {num}).toString();
}

// A table name cannot be a bound parameter, so it is pasted into the SQL; the table must have a
// NumSoc column.
qint64 CommandesTest::Nombre(const QString& table, qint64 numSoc) const {
  return Valeur(QStringLiteral("SELECT count(*) FROM %1 WHERE NumSoc = ?").arg(table), {numSoc}).toLongLong();
}

// One line a row, starting with its table's name, in Num order so that two snapshots compare line
// by line. NULL and empty text look the same here.
QStringList CommandesTest::Instantane() const {
  QStringList lignes;
  for (const char* table : {"Societes", "Contacts", "Evenements", "Finance"}) {
    Enregistrements enreg =
        base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM %1 ORDER BY Num").arg(QLatin1String(table)));
    for (; !enreg.EstFin(); enreg.Suivant()) {
      QStringList champs{QLatin1String(table)};
      for (int i = 0; i < enreg.NombreChamps(); ++i) champs << enreg.Champ(i).toString();
      lignes << champs.join(u'|');
    }
  }
  return lignes;
}

// Both dates fall before the fixture's clock of 9 March 2026: created on 2 January, set for 5
// January.
qint64 CommandesTest::Evenement(qint64 numSoc, const QString& detail) {
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, "
                                            "Utilisateur, Detail) VALUES (?, '2026-01-05 10:00:00', "
                                            "'2026-01-02 09:00:00', 'jdupont', ?)"),
                             {numSoc, detail}));
  return base->DernierNum();
}

qint64 CommandesTest::Document(qint64 numSoc, const QString& reference) {
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, Reference, TypeDocument) VALUES (?, ?, 'Facture')"),
                             {numSoc, reference}));
  return base->DernierNum();
}

// A file that cannot be opened gives "<absent>", which a test can tell from an empty file.
QString CommandesTest::LireTexte(const QString& chemin) const {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return QStringLiteral("<absent>");
  return Fichiers::DecoderTexte(fichier.readAll());
}

QString CommandesTest::Journal() const { return LireTexte(Principale::Chemin + QStringLiteral("/PJ/Log.txt")); }

// The caption must match exactly, case included; the first match wins. The index counts every
// action of the menu, separators too.
int CommandesTest::ItemCategorie(const QString& categorie) const {
  const QList<QAction*> items = ecran->MenuCatItem()->actions();
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i)->text() == categorie) return i;
  return -1;
}
