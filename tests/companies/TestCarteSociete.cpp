// The card of the company screen on a real database: showing a company and
// its contacts, refusing one, saving what the user typed, the contact card
// window.

#include "ListeTest.h"
#include "VerrouExterne.h"
#include "companies/CarteSociete.h"
#include "companies/FormContact.h"
#include "core/DeclenchementProcessus.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "CaptureDouble.h"
#include "LanceurTest.h"
#include "mail/FormAppelTel.h"
#include "mail/FormEnvoiSMS.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The clock is fixed at this moment for each card test, so an update date can be compared exactly
// instead of within a tolerance.
const QDateTime kMaintenant(QDate(2026, 5, 4), QTime(10, 20, 30));

// What a user's typing sends: one key press and release a character.
void Frapper(QWidget* boite, const QString& texte) {
  // The events carry the character as text with key code 0, which is enough for a line edit to
  // insert it. They are delivered at once, without an event loop. An empty text sends nothing and
  // so leaves the box as it was.
  for (const QChar c : texte) {
    QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(boite, &appui);
    QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(boite, &relache);
  }
}

void Clic(QWidget* cible, const QPoint& point) {
  const QPointF global = cible->mapToGlobal(QPointF(point));
  // Qt reports in the last button argument what is held once the event has happened: the left
  // button on the press, none on the release.
  QMouseEvent appui(QEvent::MouseButtonPress, QPointF(point), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(point), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &relache);
}

// The centre is in the target's own coordinates, so this works for a widget wherever it lies in
// its window.
void Clic(QWidget* cible) { Clic(cible, cible->rect().center()); }

// The real call dialog, save that the end of the call running for the
// company shown before is recorded instead of written.
class AppelDouble : public FormAppelTel {
  Q_OBJECT

 public:
  QString Nom() const { return findChild<QLabel*>(QStringLiteral("Nom"))->text(); }
  // The numbers as the three columns show them.
  QStringList Colonnes() const {
    QStringList colonnes;
    for (int i = 0; i < 3; ++i) colonnes << findChild<QLabel*>(QStringLiteral("NumTel%1").arg(i))->text();
    return colonnes;
  }
  // Static, so the record outlives the dialog when it is unloaded; a test has to clear it before
  // counting.
  static inline QStringList fins;

 public Q_SLOTS:
  // Declared as a slot under the same name, so a call by name through the meta-object lands here.
  // It records the call and leaves the dialog open.
  void Ok_Click() { fins << QStringLiteral("Ok_Click"); }
};

// Stands for the document generator: keeps the state given and the
// renderings asked for.
class GenerateurDouble : public QWidget {
  Q_OBJECT

 public:
  // The last state received, replaced as a whole by each PreparerGeneration, while the renderings
  // pile up in order so that their number can be checked too.
  QVariantMap etat;
  QList<bool> rendus;

 public Q_SLOTS:
  // The class has nothing but QWidget in common with a real generator, so the card can reach these
  // slots only by their names and argument types; changing either here breaks the call.
  void PreparerGeneration(const QVariantMap& valeurs) { etat = valeurs; }
  void RendreModele(bool forcerHtml) { rendus << forcerHtml; }
};

}  // namespace

// Runs the card as the application does, through the window registry, on the database of the base
// fixture. A test stores companies and contacts, shows one with AfficherItem, types or clicks,
// then compares three places: the boxes with Boite, the stored columns with Colonne, and the
// messages collected in reponses.
class CarteTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    // The base fixture's own screen goes before the registered one is loaded, so that a single
    // company screen works on the database.
    ecran.reset();
    EnregistrerFenetresSocietes();
    carte = qobject_cast<FormProspect*>(Fenetres::Charger(QStringLiteral("FormProspect")));
    // A fatal failure in SetUp keeps the test body from running, so the tests may use carte
    // without checking it.
    ASSERT_TRUE(carte);
    Horloge::Fixer(kMaintenant);
  }

  // Looks for a line edit first, then for a multi-line box. An unknown name marks the test as
  // failed and gives an empty text, so a misspelt box cannot pass for an empty one.
  QString Boite(const QString& nom) const {
    if (auto* ligne = carte->findChild<QLineEdit*>(nom)) return ligne->text();
    if (auto* texte = carte->findChild<QPlainTextEdit*>(nom)) return texte->toPlainText();
    ADD_FAILURE() << "pas de boîte " << nom.toStdString();
    return QString();
  }
  QLineEdit* Ligne(const QString& nom) const { return carte->findChild<QLineEdit*>(nom); }
  QString Texte(const QString& label) const {
    auto* l = carte->findChild<QLabel*>(label);
    // The marker lets a test prove that a label does not exist, as for the vCard after the last
    // contact.
    return l ? l->text() : QStringLiteral("<absent>");
  }
  QVariant Colonne(const char* table, const char* colonne, qint64 num) const {
    // Table and column are put into the text because a bound parameter can only stand for a value;
    // the number is bound. The result comes from the database, whatever the screen shows.
    return base->Valeur(QStringLiteral("SELECT %1 FROM %2 WHERE Num = ?").arg(QLatin1String(colonne), QLatin1String(table)),
                        {num}).valeur;
  }
  // Types as a user does, into a box that has the focus.
  void Taper(const QString& nom, const QString& texte) {
    QLineEdit* ligne = Ligne(nom);
    ASSERT_TRUE(ligne) << nom.toStdString();
    // With the old text selected, the first character typed replaces it. Typing also marks the
    // card as modified, which setText does not do on its own in these tests.
    ligne->selectAll();
    Frapper(ligne, texte);
  }

  // The window registry holds the screen: after Decharger("FormProspect") this pointer must no
  // longer be used.
  FormProspect* carte = nullptr;
};

// The processes' triggers the card raises, as a user works it: a category
// picked in its list, a category or a first client date saved with
// "Enregistrer". A recording engine stands for the processes.
TEST_F(CarteTest, LaCarteDeclencheLesProcessusDeCategorieEtDeDateClient) {
  struct Appel {
    int declencheur;
    qint64 numSoc;
    qint64 numContact;
  };
  // Filled by the engine below through a reference, in the order in which the triggers are raised.
  QList<Appel> appels;
  DefinirMoteurProcessus([&appels](int declencheur, const QString&, const ContexteDeclenchement& contexte) {
    appels.append({declencheur, contexte.numSoc, contexte.numContact});
  });
  // One company without a first client date and one that has it: the date trigger depends on that
  // difference. The rows below share these two companies and run in order, each on what the one
  // before has saved.
  const qint64 prospect = Societe(QStringLiteral("ACME"), QStringLiteral("PROSPECT"));
  const qint64 client = Societe(QStringLiteral("Bêta"), QStringLiteral("CLIENT"), {{"DateClient", "2024-03-01 00:00:00"}});
  carte->DefinirRegroupement(QStringLiteral("Categorie"));
  carte->InitListe();
  // The list entries are clicked at their drawn position, so the screen needs a real size and must
  // be shown.
  carte->resize(1200, 800);
  carte->show();
  QPushButton* enregistrer = nullptr;
  for (QPushButton* bouton : carte->findChildren<QPushButton*>())
    if (bouton->text() == QStringLiteral("Enregistrer")) enregistrer = bouton;
  ASSERT_TRUE(enregistrer);
  const int categorie = int(Declencheur::ChangementCategorie);
  const int anniversaire = int(Declencheur::AnniversaireClient);
  // The expected lists tell when a trigger is due. A category picked in the list raises it at once
  // and again on saving, a typed one on saving alone. A client date raises its trigger when the
  // column was empty; replacing a date already stored raises none, nor does a change of town.
  const struct Cas {
    const char* nom;
    qint64 societe;
    const char* choix;            // picked in the card's category list
    const char* boite;            // else typed into this box
    const char* tape;
    QList<int> aLaSelection;      // raised by the pick itself
    QList<int> aLEnregistrement;  // raised by "Enregistrer"
  } cas[] = {
      {"catégorie choisie", prospect, "CLIENT", nullptr, nullptr, {categorie}, {categorie}},
      {"catégorie tapée", prospect, nullptr, "Categorie", "PARTENAIRE", {}, {categorie}},
      {"première date client", prospect, nullptr, "DateClient", "02/12/2026", {}, {anniversaire}},
      {"date client changée", client, nullptr, "DateClient", "03/12/2026", {}, {}},
      {"autre champ", client, nullptr, "Ville", "Brest", {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    carte->AfficherItem(int(c.societe));
    // Whatever showing the company raised is dropped, so the first list holds the pick alone.
    appels.clear();
    if (c.choix) {
      auto* liste = carte->ListeCategories();
      liste->setVisible(true);
      // value(0) gives a null pointer when no entry matches, which the assertion below turns into
      // a readable failure.
      QListWidgetItem* entree = liste->findItems(QString::fromUtf8(c.choix), Qt::MatchExactly).value(0);
      ASSERT_TRUE(entree);
      Clic(liste->viewport(), liste->visualItemRect(entree).center());
      EXPECT_EQ(Boite(QStringLiteral("Categorie")), QString::fromUtf8(c.choix));
    } else {
      Taper(QString::fromLatin1(c.boite), QString::fromUtf8(c.tape));
    }
    QList<int> vus;
    for (const Appel& a : appels) vus << a.declencheur;
    EXPECT_EQ(vus, c.aLaSelection);
    // Emptied between the pick and the save: a trigger raised by both must be seen once in each
    // list.
    appels.clear();
    Clic(enregistrer);
    vus.clear();
    for (const Appel& a : appels) {
      vus << a.declencheur;
      EXPECT_EQ(a.numSoc, c.societe);
      // The date trigger concerns the company as a whole and so carries 0 as its contact.
      if (a.declencheur == anniversaire) EXPECT_EQ(a.numContact, 0);
    }
    EXPECT_EQ(vus, c.aLEnregistrement);
  }
  // The engine refers to the local list above, so it is taken out before that list goes away.
  DefinirMoteurProcessus(nullptr);
}

TEST_F(CarteTest, LaSocieteRemplitChaqueBoiteEtUneCarteParContact) {
  struct Cas {
    const char* colonne;
    QVariant stocke;
    const char* montre;
  };
  // Each row gives the stored value and the text expected in the box. Numbers use the decimal
  // comma and drop a zero fraction: 125000.5 shows as "125000,5" and 7.0 as "7". A date loses its
  // time and is turned to day/month/year. The CR LF of the remarks becomes a single LF in the text
  // box.
  const QList<Cas> cas{
      {"RaisonSociale", "Ébénisterie Loïc", "Ébénisterie Loïc"},
      {"Categorie", "Client", "Client"},
      {"NomContact", "Loïc Marchand", "Loïc Marchand"},
      {"Email", "contact@ebenisterie.fr", "contact@ebenisterie.fr"},
      {"Pays", "France", "France"},
      {"Telephone", "02 98 00 11 22", "02 98 00 11 22"},
      {"Adresse1", "3, rue des Chênes", "3, rue des Chênes"},
      {"CP", "29200", "29200"},
      {"Ville", "Brest", "Brest"},
      {"IP", "10.1.2.3", "10.1.2.3"},
      {"SiteWeb", "www.ebenisterie.fr", "www.ebenisterie.fr"},
      {"DateClient", "2024-03-07 00:00:00", "07/03/2024"},
      {"Effectif", qint64(12), "12"},
      {"CA", 125000.5, "125000,5"},
      {"Free1", "Menuiserie", "Menuiserie"},
      {"Free2", "Salon 2025", "Salon 2025"},
      {"Free3", "Bretagne", "Bretagne"},
      {"Free4", "oui", "oui"},
      {"Free5", 3.25, "3,25"},
      {"Free6", 7.0, "7"},
      {"Remarques", "Première ligne\r\nSeconde ligne", "Première ligne\nSeconde ligne"},
  };
  QVariantMap champs;
  for (const Cas& c : cas) champs.insert(QString::fromLatin1(c.colonne), c.stocke);
  const qint64 num = Societe(champs.value("RaisonSociale").toString(), champs.value("Categorie"), champs);
  // The first contact has a mail address and a job, the second only a name, which shows how a
  // vCard copes with empty fields. The third belongs to another company and must not appear.
  Contact(num, QStringLiteral("Marchand"), QStringLiteral("Loïc"),
          {{"Email", "loic@ebenisterie.fr"}, {"Fonction", "Gérant"}, {"Telephone", "0601020304"}});
  Contact(num, QStringLiteral("Le Gall"), QString());
  Contact(Societe(QStringLiteral("AUTRE"), QStringLiteral("Client")), QStringLiteral("Ailleurs"));

  carte->AfficherItem(int(num));

  EXPECT_EQ(carte->Num(), QString::number(num));
  for (const Cas& c : cas) EXPECT_EQ(Boite(QString::fromLatin1(c.colonne)), QString::fromUtf8(c.montre)) << c.colonne;
  EXPECT_EQ(Texte(QStringLiteral("NomVcard0")), QStringLiteral("Loïc Marchand"));
  EXPECT_TRUE(Texte(QStringLiteral("DetailVCard0")).contains(u'@'));
  EXPECT_TRUE(Texte(QStringLiteral("DetailVCard0")).contains(QStringLiteral("Gérant")));
  EXPECT_EQ(Texte(QStringLiteral("NomVcard1")), QStringLiteral("Le Gall"));
  EXPECT_FALSE(Texte(QStringLiteral("DetailVCard1")).contains(u'@'));
  // Two contacts fill vCards 0 and 1; a third label would mean that the other company's contact
  // had slipped in.
  EXPECT_EQ(Texte(QStringLiteral("NomVcard2")), QStringLiteral("<absent>"));
  EXPECT_EQ(carte->findChild<QListWidget*>(QStringLiteral("ListeUtilisateurs"))->count(), 2);
  EXPECT_TRUE(Texte(QStringLiteral("Resume2")).contains(QStringLiteral("29200 Brest")));
  // Filling the boxes from the database must not count as typing, or leaving the card would save a
  // company nobody had changed.
  EXPECT_FALSE(carte->CarteModifiee());
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(CarteTest, UneSocieteQueLUtilisateurNePeutVoirEstRefusee) {
  struct Cas {
    const char* proprietaire;
    const char* categorie;
    const char* droits;
    bool refusee;
  };
  // With field 12 of the rights at 0, a company owned by somebody else is refused, while one's own
  // or an ownerless one is shown. Private contacts of another owner are refused even when the
  // rights are empty, which otherwise restrict nothing.
  const QList<Cas> cas{
      {"mleroux", "Client", "1;1;1;1;1;1;1;1;1;1;1;1;0;1", true},
      {"mleroux", "Client", "", false},
      {"mleroux", "Contacts privés", "", true},
      {"jdupont", "Contacts privés", "1;1;1;1;1;1;1;1;1;1;1;1;0;1", false},
      {"", "Client", "1;1;1;1;1;1;1;1;1;1;1;1;0;1", false},
  };
  const qint64 visible = Societe(QStringLiteral("VISIBLE"), QStringLiteral("Client"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.proprietaire) + " / " + c.categorie + " / " + c.droits);
    Principale::Droits = QString::fromLatin1(c.droits);
    const qint64 num = Societe(QStringLiteral("CIBLE"), QString::fromUtf8(c.categorie),
                               {{"Proprietaire", QString::fromLatin1(c.proprietaire)}});
    // An accepted company is shown first, so a refusal can be seen to leave it on the card, number
    // and boxes alike.
    carte->AfficherItem(int(visible));
    // A new recorder starts after that first display, so the texts below come from the tested one.
    reponses = RepondeurScripte::Installer();
    carte->AfficherItem(int(num));
    if (c.refusee) {
      EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Vous ne pouvez pas consulter cette société")});
      EXPECT_EQ(carte->Num(), QString::number(visible));
      EXPECT_EQ(Boite(QStringLiteral("RaisonSociale")), QStringLiteral("VISIBLE"));
    } else {
      EXPECT_TRUE(reponses->Textes().isEmpty());
      EXPECT_EQ(carte->Num(), QString::number(num));
    }
  }
}

TEST_F(CarteTest, UnNumeroInconnuVideLeCacheEtReconstruitLArbre) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  // Zero, a negative number and one that is not in the table must all behave alike: an empty card
  // and a fresh tree.
  for (int inconnu : {0, -1, 9999}) {
    SCOPED_TRACE(inconnu);
    carte->AfficherItem(int(num));
    // Recognisable contents are planted in the cache file; finding them again afterwards would
    // mean that the stale cache had been kept.
    const QString cache = Fichiers::FichierCacheListe(1);
    ASSERT_TRUE(Fichiers::EcrireFichier(cache, QStringLiteral("périmé"), 0));
    // The tree is emptied by hand, so the two nodes counted below, the category and its company,
    // can only come from a rebuild.
    carte->Liste()->clear();
    carte->AfficherItem(inconnu);
    EXPECT_NE(Fichiers::LireFichier(cache), QStringLiteral("périmé"));
    EXPECT_EQ(carte->NombreNoeuds(), 2);
    EXPECT_EQ(carte->Num(), QString());
    EXPECT_EQ(Boite(QStringLiteral("RaisonSociale")), QString());
  }

  // The company shown was deleted while the user was typing on its card.
  carte->AfficherItem(int(num));
  Taper(QStringLiteral("Ville"), QStringLiteral("Brest"));
  // The row vanishes behind the card's back, so the town just typed has nowhere to go.
  EXPECT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {num}));
  carte->AfficherItem(-1);
  EXPECT_EQ(carte->Num(), QString());
  // No company is left in the database, so the rebuilt tree is empty; the pending change is
  // dropped without a question.
  EXPECT_EQ(carte->NombreNoeuds(), 0);
  EXPECT_FALSE(carte->CarteModifiee());
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(CarteTest, CeQueLUtilisateurTapeEstEnregistreAvecLaDateDeMiseAJour) {
  struct Cas {
    const char* colonne;
    const char* tape;
    QVariant stocke;
  };
  // Typed text against stored value. "1 250,75" loses its space and is stored as the number
  // 1250.75, a date gets midnight as its time, and an emptied box is stored as null rather than as
  // an empty text or 0. The apostrophes of the company name must go through unchanged.
  const QList<Cas> cas{
      {"Telephone", "01 23 45 67 89", "01 23 45 67 89"},
      {"Free1", "Charpente", "Charpente"},
      {"DateClient", "15/01/2025", "2025-01-15 00:00:00"},
      {"CA", "1 250,75", 1250.75},
      {"Effectif", "", QVariant()},
      {"RaisonSociale", "L'Atelier d'Yves", "L'Atelier d'Yves"},
  };
  // The headcount of 4 gives the empty case something to erase. The remarks and the town are never
  // typed and must survive each save, down to the CR LF that the text box shows as LF.
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"),
                             {{"Effectif", qint64(4)}, {"Remarques", QStringLiteral("a\r\nb")}, {"Ville", "Nantes"}});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.colonne);
    // The date is erased on each pass, so the one left by the previous save cannot satisfy the
    // check.
    EXPECT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET DtMAJ = NULL")));
    carte->AfficherItem(int(num));
    Taper(QString::fromLatin1(c.colonne), QString::fromUtf8(c.tape));
    // Typing an empty text sends no key, so the box is cleared directly and the modified flag
    // raised by hand.
    if (QString::fromUtf8(c.tape).isEmpty()) Ligne(QString::fromLatin1(c.colonne))->clear(), carte->DefinirCarteModifiee(true);
    EXPECT_TRUE(carte->CarteModifiee());
    carte->EnregistrerCarte();
    EXPECT_FALSE(carte->CarteModifiee());
    EXPECT_EQ(Colonne("Societes", c.colonne, num), c.stocke);
    EXPECT_EQ(Colonne("Societes", "DtMAJ", num).toString(), Horloge::TexteBase(kMaintenant));
    EXPECT_EQ(Colonne("Societes", "Remarques", num).toString(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(Colonne("Societes", "Ville", num).toString(), QStringLiteral("Nantes"));
  }
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(CarteTest, UneValeurQueLaColonneRefuseNEstPasEnregistreeEtLeDit) {
  struct Cas {
    const char* colonne;
    const char* tape;
    const char* debut;
  };
  // Each row gives a text its column cannot hold and the start of the message expected, which
  // names the field by its label and not by its column. "12,5" would be a number, but the
  // headcount has to be a whole one.
  const QList<Cas> cas{
      {"CA", "beaucoup", "« Chiffre d'affaires » doit être un nombre"},
      {"Effectif", "12,5", "« Effectif » doit être un nombre entier"},
      {"DateClient", "32/13/2024", "« Client depuis le » : « 32/13/2024 » n'est pas une date"},
      {"Free5", "x", "« Personnalisable » doit être un nombre"},
  };
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Telephone", "0102"}});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.colonne);
    reponses = RepondeurScripte::Installer();
    // The text refused on the previous pass is still on the card; without this, showing the
    // company again would first try to save it and bring a second message.
    carte->DefinirCarteModifiee(false);
    carte->AfficherItem(int(num));
    // A valid change goes along with the bad one: the save is all or nothing, so the telephone
    // must keep its stored value too.
    Taper(QStringLiteral("Telephone"), QStringLiteral("0999"));
    Taper(QString::fromLatin1(c.colonne), QString::fromUtf8(c.tape));
    carte->EnregistrerCarte();
    ASSERT_EQ(reponses->Textes().size(), 1);
    EXPECT_TRUE(reponses->Textes().first().startsWith(QString::fromUtf8(c.debut))) << reponses->Textes().first().toStdString();
    // The card stays modified, so the user can correct the value and save again.
    EXPECT_TRUE(carte->CarteModifiee());
    EXPECT_EQ(Colonne("Societes", "Telephone", num).toString(), QStringLiteral("0102"));
    // The update date must still be null, since nothing was written.
    EXPECT_FALSE(Colonne("Societes", "DtMAJ", num).isValid() && !Colonne("Societes", "DtMAJ", num).isNull());
  }
}

TEST_F(CarteTest, MontrerUneAutreSocieteGardeCeQuiAEteTape) {
  const qint64 a = Societe(QStringLiteral("ALPHA"), QStringLiteral("Client"));
  const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  carte->AfficherItem(int(a));
  Taper(QStringLiteral("Telephone"), QStringLiteral("0240000000"));
  // Moving to another company saves the one being left, then reads the new one.
  carte->AfficherItem(int(b));
  EXPECT_EQ(Colonne("Societes", "Telephone", a).toString(), QStringLiteral("0240000000"));
  EXPECT_EQ(Boite(QStringLiteral("Telephone")), QString());
  EXPECT_FALSE(carte->CarteModifiee());

  // A value the column refuses keeps the card where it is.
  Taper(QStringLiteral("Effectif"), QStringLiteral("douze"));
  carte->AfficherItem(int(a));
  // A single message in the whole test: the successful save above was silent and the refused one
  // spoke once.
  EXPECT_EQ(reponses->Textes().size(), 1);
  // The card refuses to move on, for otherwise the rejected text would be lost.
  EXPECT_EQ(carte->Num(), QString::number(b));
  EXPECT_EQ(Boite(QStringLiteral("Effectif")), QStringLiteral("douze"));
  EXPECT_TRUE(carte->CarteModifiee());
}

TEST_F(CarteTest, UneBaseOccupeeGardeCeQuiAEteTapeSurLaCarte) {
  const qint64 a = Societe(QStringLiteral("ALPHA"), QStringLiteral("Client"));
  const qint64 b = Societe(QStringLiteral("BETA"), QStringLiteral("Client"));
  carte->AfficherItem(int(a));
  Taper(QStringLiteral("Telephone"), QStringLiteral("0240000000"));
  {
    // Holds the database from outside for the length of this block; its destruction at the closing
    // brace frees the database again.
    VerrouExterne autre(Principale::Chemin + QStringLiteral("/Brennix.dat"));
    // Without the lock in place the save would succeed and the test would prove nothing.
    ASSERT_TRUE(autre.Pret());
    carte->AfficherItem(int(b));
  }
  ASSERT_EQ(reponses->Textes().size(), 1);
  EXPECT_TRUE(reponses->Textes().at(0).startsWith(QStringLiteral("La fiche de la société n'a pas pu être enregistrée")));
  EXPECT_EQ(carte->Num(), QString::number(a)) << "the card stays for the user";
  EXPECT_EQ(Boite(QStringLiteral("Telephone")), QStringLiteral("0240000000"));
  EXPECT_TRUE(carte->CarteModifiee());

  // The same request, once the database is free, saves the kept text and then moves on: nothing
  // has to be typed again.
  carte->AfficherItem(int(b));
  EXPECT_EQ(Colonne("Societes", "Telephone", a).toString(), QStringLiteral("0240000000"));
  EXPECT_EQ(carte->Num(), QString::number(b));
}

TEST_F(CarteTest, FermerLEcranGardeCeQuiAEteTape) {
  const qint64 num = Societe(QStringLiteral("ALPHA"), QStringLiteral("Client"));
  carte->AfficherItem(int(num));
  Taper(QStringLiteral("Ville"), QStringLiteral("Vannes"));
  // Unloading saves what was typed. The screen is gone afterwards, so the checks go through the
  // database and the registry, not through carte.
  Fenetres::Decharger(QStringLiteral("FormProspect"));
  EXPECT_EQ(Colonne("Societes", "Ville", num).toString(), QStringLiteral("Vannes"));
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormProspect")));
}

TEST_F(CarteTest, ValiderEnregistreLaDateClientEcriteParUnAutreEcranEtRafraichit) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Prospect"));
  carte->AfficherItem(int(num));
  // Written with setText, as another screen would do, not typed: the save must not depend on the
  // user having touched these boxes.
  Ligne(QStringLiteral("DateClient"))->setText(QStringLiteral("04/05/2026"));
  Ligne(QStringLiteral("Categorie"))->setText(QStringLiteral("Client"));
  carte->Valider_Click();
  // The tree and the card follow the save once the command is over.
  Rafraichissement::Executer();
  EXPECT_EQ(Colonne("Societes", "DateClient", num).toString(), QStringLiteral("2026-05-04 00:00:00"));
  EXPECT_EQ(Boite(QStringLiteral("DateClient")), QStringLiteral("04/05/2026"));
  // The company started as a prospect, so a CLIENT group in the tree shows that it was rebuilt
  // after the save.
  EXPECT_TRUE(carte->Arbre().Noeud(QStringLiteral("CLIENT")));
  EXPECT_FALSE(carte->CarteModifiee());
}

TEST_F(CarteTest, EnregistrerSurLaFicheVideDitPourquoiRienNEstEnregistre) {
  // A name is filled in while no company is shown. Saving must neither create a company nor stay
  // silent.
  Ligne(QStringLiteral("RaisonSociale"))->setText(QStringLiteral("NOUVELLE"));
  carte->findChild<QPushButton*>(QStringLiteral("Valider"))->click();
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Rien n'a été enregistré : la fiche n'affiche aucune société. "
                                                           "Choisissez une société dans la liste pour la modifier.")});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt(), 0);
}

TEST_F(CarteTest, LesListesDeChoixRemplissentLeursBoites) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 contact = Contact(num, QStringLiteral("Durand"), QStringLiteral("Anne"), {{"Email", "anne@acme.fr"}});
  carte->AfficherItem(int(num));
  // These two lists get their entry by hand, so the test does not depend on what the database or
  // the settings put in them.
  carte->findChild<QListWidget*>(QStringLiteral("ListeActivites"))->addItem(QStringLiteral("Négoce"));
  carte->findChild<QListWidget*>(QStringLiteral("ListeUtil"))->addItem(QStringLiteral("mleroux"));
  struct Cas {
    const char* liste;
    const char* boite;
    const char* attendu;
  };
  // Each row names a list, the box it fills and the entry to pick, whose text must arrive there
  // unchanged.
  const QList<Cas> cas{
      {"ListeUtilisateurs", "NomContact", "Anne Durand"},
      {"ListeStatutsJuridiques", "StatutJuridique", "SARL"},
      {"ListeUtil", "Proprietaire", "mleroux"},
      {"ListeActivites", "Free1", "Négoce"},
  };
  carte->resize(1200, 800);
  carte->show();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.liste);
    // Reset before each pick, so each list has to raise the flag by itself.
    carte->DefinirCarteModifiee(false);
    auto* liste = carte->findChild<QListWidget*>(QString::fromLatin1(c.liste));
    liste->setVisible(true);
    QListWidgetItem* entree = liste->findItems(QString::fromUtf8(c.attendu), Qt::MatchExactly).value(0);
    ASSERT_TRUE(entree);
    Clic(liste->viewport(), liste->visualItemRect(entree).center());
    // A pick closes its list.
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(Boite(QString::fromLatin1(c.boite)), QString::fromUtf8(c.attendu));
    EXPECT_TRUE(carte->CarteModifiee());
  }
  // Picking a contact fills more than the name box: its address and its number follow, and the
  // number is what ties the card to that contact.
  EXPECT_EQ(Boite(QStringLiteral("Email")), QStringLiteral("anne@acme.fr"));
  EXPECT_EQ(Boite(QStringLiteral("NumContact")), QString::number(contact));
  // One save writes the picks together. The legal status is stored although the flag was lowered
  // after it was picked, so the flag decides whether to save, not which boxes.
  carte->EnregistrerCarte();
  EXPECT_EQ(Colonne("Societes", "Free1", num).toString(), QStringLiteral("Négoce"));
  EXPECT_EQ(Colonne("Societes", "StatutJuridique", num).toString(), QStringLiteral("SARL"));
}

TEST_F(CarteTest, LeClicDroitFaitApparaitreLeMenuAvecSesEntreesDeContact) {
  struct Cas {
    QVariantMap champs;
    const char* contactEmail;
    QString selection;
    QList<bool> actives;  // mail, tel, post
  };
  // Mail needs an address on the company or on one of its contacts, telephone a number, post a
  // postal address, here the postcode. With several companies selected all three are enabled, even
  // though the one shown has just a fax number.
  const QList<Cas> cas{
      {{{"Email", "a@b.fr"}}, "", QString(), {true, false, false}},
      {{{"Telephone", "0102"}, {"CP", "44000"}}, "", QString(), {false, true, true}},
      {{}, "c@d.fr", QString(), {true, false, false}},
      {{{"Fax", "0103"}}, "", QStringLiteral("1 2 "), {true, true, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.champs.keys().join(',').toStdString());
    const qint64 num = Societe(QStringLiteral("S"), QStringLiteral("Client"), c.champs);
    Contact(num, QStringLiteral("X"), QString(), {{"Email", QString::fromLatin1(c.contactEmail)}});
    carte->DefinirSelectionMultiple(c.selection);
    // Announces that the next display comes from a right click. AfficherItem uses the flag up, as
    // the check below shows, so it has to be set again for each right click.
    carte->DefinirClicDroit(true);
    carte->AfficherItem(int(num));
    EXPECT_FALSE(carte->ClicDroit());
    EXPECT_TRUE(carte->MenuProspect()->isVisible());
    QList<bool> actives;
    // The fax entry is hidden, which Qt reports as disabled.
    for (const char* nom : {"MenuProspectMail", "MenuProspectTel", "MenuContactCourrier"})
      actives << carte->MenuProspect()->findChild<QAction*>(QString::fromLatin1(nom))->isEnabled();
    EXPECT_EQ(actives, c.actives);
    carte->MenuProspect()->hide();

    // Asked again for the same company, only the menu comes up.
    Ligne(QStringLiteral("Telephone"))->setText(QStringLiteral("non relu"));
    // The flag is set again for a second right click on the same company. The text planted in the
    // telephone box survives it, which a fresh reading of the company would have overwritten.
    carte->DefinirClicDroit(true);
    carte->AfficherItem(int(num));
    EXPECT_TRUE(carte->MenuProspect()->isVisible());
    EXPECT_EQ(Boite(QStringLiteral("Telephone")), QStringLiteral("non relu"));
    carte->MenuProspect()->hide();
  }
}

TEST_F(CarteTest, LaCommandeNouveauDemandeLeDroitDeCreation) {
  struct Cas {
    const char* droits;
    bool refuse;
  };
  // Only the first field of the rights matters here: "0;1;1" is refused although the others are
  // granted, "1;0;0" is accepted.
  for (const Cas& c : {Cas{"0;1;1", true}, Cas{"1;0;0", false}}) {
    reponses = RepondeurScripte::Installer();
    Principale::Droits = QString::fromLatin1(c.droits);
    // An empty window stands for the import assistant; the test only asks whether it gets loaded.
    Fenetres::Enregistrer(QStringLiteral("FormAssistImportSoc"), [] { return new QWidget; });
    carte->NouveauProspect_Click();
    EXPECT_EQ(reponses->Textes().size(), c.refuse ? 1 : 0);
    if (c.refuse) {
      EXPECT_EQ(reponses->Textes().first(), QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"));
    }
    EXPECT_EQ(Fenetres::FormChargee(QStringLiteral("FormAssistImportSoc")), !c.refuse);
    // Unloaded so that the next case starts without the window; after a refusal there is nothing
    // to unload and the call does nothing.
    Fenetres::Decharger(QStringLiteral("FormAssistImportSoc"));
  }
}

// ---------------------------------------------------------------- the contact card

class FicheContactTest : public CarteTest {
 protected:
  // Looked up in the registry on each call, because the window may have been unloaded since; it is
  // null when the window is not loaded.
  FormContact* Fiche() const { return qobject_cast<FormContact*>(Fenetres::Instance(QStringLiteral("FormContact"))); }
  // The window must be open and the box must exist: neither is checked here.
  void TaperFiche(const char* nom, const QString& texte) {
    auto* ligne = Fiche()->findChild<QLineEdit*>(QString::fromLatin1(nom));
    ligne->selectAll();
    Frapper(ligne, texte);
  }
  void Cliquer(const char* bouton) {
    Clic(Fiche()->findChild<QPushButton*>(QString::fromLatin1(bouton)));
  }
};

TEST_F(FicheContactTest, LaFicheMontreEnregistreEtSeDechargeALaFermeture) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 contact = Contact(num, QStringLiteral("Durand"), QStringLiteral("Anne"),
                                 {{"Fonction", "Acheteuse"}, {"Telephone", "0240"}, {"Titre", "Mme"}});
  carte->AfficherItem(int(num));
  // Opened the indirect way, through the registry and properties. Setting them is what makes the
  // window read the contact, since its boxes are checked right after, with no other call.
  QWidget* fiche = Fenetres::AuPremierPlan(QStringLiteral("FormContact"));
  fiche->setProperty("NumSoc", QString::number(num));
  fiche->setProperty("Num", QString::number(contact));
  EXPECT_EQ(fiche->findChild<QLineEdit*>("Nom")->text(), QStringLiteral("Durand"));
  EXPECT_EQ(fiche->findChild<QLineEdit*>("Fonction")->text(), QStringLiteral("Acheteuse"));
  EXPECT_EQ(fiche->findChild<QLineEdit*>("Titre")->text(), QStringLiteral("Mme"));
  EXPECT_TRUE(fiche->windowTitle().contains(QStringLiteral("ACME")));

  TaperFiche("Mobile", QStringLiteral("06 11 22 33 44"));
  TaperFiche("Nom", QStringLiteral("Durand-Le Goff"));
  Cliquer("Valider");
  // Runs the refresh that the save has asked for, without which the card behind would still show
  // the old name.
  Rafraichissement::Executer();
  EXPECT_EQ(Colonne("Contacts", "Mobile", contact).toString(), QStringLiteral("06 11 22 33 44"));
  EXPECT_EQ(Colonne("Contacts", "Nom", contact).toString(), QStringLiteral("Durand-Le Goff"));
  EXPECT_EQ(Colonne("Contacts", "DtMAJ", contact).toString(), Horloge::TexteBase(kMaintenant));
  // The vCard on the company screen follows the change made in the other window.
  EXPECT_EQ(Texte(QStringLiteral("NomVcard0")), QStringLiteral("Anne Durand-Le Goff"));

  Cliquer("Fermer");
  // Closing defers the deletion of the window, and no event loop runs here to carry it out, so the
  // pending deletions are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormContact")));
  EXPECT_FALSE(Fenetres::FormChargee(QStringLiteral("FormContact")));
  // Everything typed had been saved by "Valider", so closing had nothing to ask.
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(FicheContactTest, UnNouveauContactEstAjouteALaSocieteEtASaCarte) {
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  carte->AfficherItem(int(num));
  // Opens the window with the company's number and no contact number; the empty number is what
  // makes the save an insertion.
  Clic(carte->findChild<QPushButton*>(QStringLiteral("NouveauContact")));
  ASSERT_TRUE(Fiche());
  EXPECT_EQ(Fiche()->NumSoc(), QString::number(num));
  EXPECT_EQ(Fiche()->Num(), QString());

  // With neither name nor first name the save is refused with a message, and no row is created.
  Cliquer("Valider");
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez saisir le nom ou le prénom du contact.")});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Contacts")).valeur.toInt(), 0);

  TaperFiche("Prenom", QStringLiteral("Élise"));
  TaperFiche("Nom", QStringLiteral("Kerouac"));
  TaperFiche("Email", QStringLiteral("elise@acme.fr"));
  Cliquer("Valider");
  Rafraichissement::Executer();
  // After the insertion the window takes the number of the new row, so a further save would update
  // that contact. An empty number would convert to 0 and stop the test on the next line.
  const qint64 contact = Fiche()->Num().toLongLong();
  ASSERT_GT(contact, 0);
  EXPECT_EQ(Colonne("Contacts", "NumSoc", contact).toLongLong(), num);
  EXPECT_EQ(Colonne("Contacts", "Prenom", contact).toString(), QStringLiteral("Élise"));
  EXPECT_EQ(Colonne("Contacts", "NumDist", contact).toInt(), 0);
  EXPECT_EQ(Texte(QStringLiteral("NomVcard0")), QStringLiteral("Élise Kerouac"));
}

TEST_F(FicheContactTest, FermerAvecDesModificationsDemandeSIlFautLesGarder) {
  struct Cas {
    int reponse;
    const char* enregistre;
    bool resteOuverte;
  };
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  const qint64 contact = Contact(num, QStringLiteral("Durand"));
  // Yes stores the new name and closes, No closes and leaves the stored name, Cancel stores
  // nothing and keeps the window open.
  for (const Cas& c : {Cas{Reponse::Oui, "Martin", false}, Cas{Reponse::Non, "Durand", false},
                       Cas{Reponse::Annuler, "Durand", true}}) {
    SCOPED_TRACE(c.reponse);
    // The first pass stores "Martin", so the name is put back before each case.
    EXPECT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Nom = 'Durand'")));
    FormContact::Ouvrir(QString::number(num), QString::number(contact));
    TaperFiche("Nom", QStringLiteral("Martin"));
    // Installed after the window is opened, so the recorder holds the closing question alone; the
    // answer must be set before the click that asks for it.
    reponses = RepondeurScripte::Installer();
    reponses->Prevoir(c.reponse);
    Cliquer("Fermer");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Enregistrer les modifications de ce contact ?")});
    EXPECT_EQ(Colonne("Contacts", "Nom", contact).toString(), QString::fromLatin1(c.enregistre));
    EXPECT_EQ(Fenetres::EstChargee(QStringLiteral("FormContact")), c.resteOuverte);
    if (c.resteOuverte) {
      // After Cancel the window still holds the change. The stored name is put back in the box
      // first, so the window goes away with no difference left to save.
      Fiche()->findChild<QLineEdit*>("Nom")->setText(QStringLiteral("Durand"));
      Fenetres::Decharger(QStringLiteral("FormContact"));
    }
  }
}

TEST_F(FicheContactTest, UnAutreContactDemandeGardeOuNonLesModificationsEnCours) {
  struct Cas {
    int reponse;
    const char* nomStocke;
    const char* numSocAffiche;  // "a" the first company, "b" the second
    bool autreContactAffiche;
  };
  const qint64 a = Societe(QStringLiteral("A"), QStringLiteral("Client"));
  const qint64 b = Societe(QStringLiteral("B"), QStringLiteral("Client"));
  const qint64 premier = Contact(a, QStringLiteral("Premier"));
  const qint64 autre = Contact(b, QStringLiteral("Autre"));
  // Yes and No both lead to the other contact and differ in what is stored for the first; Cancel
  // leaves the first contact on screen with the typed name.
  for (const Cas& c : {Cas{Reponse::Oui, "Modifié", "b", true}, Cas{Reponse::Non, "Premier", "b", true},
                       Cas{Reponse::Annuler, "Premier", "a", false}}) {
    SCOPED_TRACE(c.reponse);
    EXPECT_TRUE(base->Executer(QStringLiteral("UPDATE Contacts SET Nom = 'Premier' WHERE Num = ?"), {premier}));
    reponses = RepondeurScripte::Installer();
    // An answer is ready in case the window left by the previous pass asks before showing the
    // first contact.
    reponses->Prevoir(Reponse::Non);
    FormContact::Ouvrir(QString::number(a), QString::number(premier));
    // A second recorder starts here, so just the question raised by the switch is counted.
    reponses = RepondeurScripte::Installer();
    TaperFiche("Nom", QStringLiteral("Modifié"));
    reponses->Prevoir(c.reponse);
    FormContact::Ouvrir(QString::number(b), QString::number(autre));
    EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Enregistrer les modifications de ce contact ?")});
    EXPECT_EQ(Colonne("Contacts", "Nom", premier).toString(), QString::fromUtf8(c.nomStocke));
    // Company and contact have to change together: after Cancel the window must not be left with
    // the number of the other company.
    EXPECT_EQ(Fiche()->NumSoc(), QString::number(*c.numSocAffiche == 'a' ? a : b));
    EXPECT_EQ(Fiche()->findChild<QLineEdit*>("Nom")->text(),
              c.autreContactAffiche ? QStringLiteral("Autre") : QStringLiteral("Modifié"));
  }
}

TEST_F(CarteTest, LesLibellesDesChampsPersonnalisesViennentDesReglages) {
  Principale::Public.DefinirTexte(QStringLiteral("LibelleFree0"), QStringLiteral("Secteur"));
  Principale::Public.DefinirTexte(QStringLiteral("LibelleFree5"), QStringLiteral("Salon"));
  // Built after the settings were written, since the labels are read when the screen is created.
  // The one loaded in SetUp keeps its default, as the last check shows.
  FormProspect autre;
  // Labels 0 and 5 come from the settings, the four between them keep the default text.
  const QStringList attendus{"Secteur", "Personnalisable", "Personnalisable", "Personnalisable", "Personnalisable", "Salon"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(autre.findChild<QLabel*>(QStringLiteral("LabelFree") + QString::number(i))->text(), attendus[i]);
  EXPECT_EQ(carte->findChild<QLabel*>(QStringLiteral("LabelFree0"))->text(), QStringLiteral("Domaine d'activité"));
}

// A label is shown as written: markup in the settings is no formatting.
TEST_F(CarteTest, LesLibellesDesChampsPersonnalisesSontDuTexteSimple) {
  Principale::Public.DefinirTexte(QStringLiteral("LibelleFree1"), QStringLiteral("<i>Origine</i>"));
  FormProspect autre;
  // Shown first, so that the label has its final font when it is copied to the reference below.
  autre.show();
  auto* libelle = autre.findChild<QLabel*>(QStringLiteral("LabelFree1"));
  ASSERT_TRUE(libelle);
  // A reference label that is certain to show the tags as characters. Were the setting read as
  // markup, the tags would take no room and the widths would differ.
  QLabel simple;
  simple.setFont(libelle->font());
  simple.setTextFormat(Qt::PlainText);
  simple.setText(QStringLiteral("<i>Origine</i>"));
  EXPECT_EQ(libelle->sizeHint().width(), simple.sizeHint().width());
}

TEST_F(CarteTest, LesBoutonsEtLesLiensDeLaCarteOuvrentLeNavigateur) {
  // The capture screen records the addresses it is asked to open.
  Fenetres::Enregistrer(QStringLiteral("FormNewWeb"), [] { return new CaptureDouble; });
  // The link is a template whose names between # signs are replaced by values of the company or of
  // its contact. The lower-case #ville# must match too, and an unknown name stays as it is.
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO Liens (TitreLien, Lien) VALUES ('Annuaire', ?)"),
                 {QStringLiteral("https://annuaire.example/?q=#RaisonSociale#&v=#ville#&c=#prenom# #nom#&x=#inconnu#")}));
  const qint64 num = Societe(QStringLiteral("Scierie & Fils"), QStringLiteral("Client"),
                             {{"Adresse1", "3, rue de l'Église"}, {"CP", "29000"}, {"Ville", "Quimper"},
                              {"SiteWeb", "www.scierie.fr"}});
  Contact(num, QStringLiteral("Le Hénaff"), QStringLiteral("Loïc"));
  carte->AfficherItem(int(num));
  // Gives an empty text when the browser window is not loaded, so a button that opened nothing
  // fails the comparison instead of crashing.
  const auto adresse = [] {
    QWidget* navigateur = Fenetres::Instance(QStringLiteral("FormNewWeb"));
    return navigateur ? navigateur->findChild<QLineEdit*>(QStringLiteral("AdresseURL"))->text() : QString();
  };
  struct Cas {
    const char* bouton;
    const char* site;
    const char* attendu;
  };
  const QList<Cas> cas{
      {"BoutonPlan", "", "https://www.openstreetmap.org/search?query=3%2C%20rue%20de%20l%27%C3%89glise%2029000%20Quimper"},
      {"BoutonSiteWeb", "www.scierie.fr", "http://www.scierie.fr"},
      {"BoutonSiteWeb", "https://scierie.fr/contact", "https://scierie.fr/contact"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.bouton);
    if (*c.site) Ligne(QStringLiteral("SiteWeb"))->setText(QString::fromLatin1(c.site));
    Clic(carte->findChild<QToolButton*>(QString::fromLatin1(c.bouton)));
    EXPECT_EQ(adresse(), QString::fromLatin1(c.attendu));
    auto* capture = qobject_cast<CaptureDouble*>(Fenetres::Instance(QStringLiteral("FormNewWeb")));
    ASSERT_TRUE(capture);
    // Reading with value() gives an empty text when nothing was opened, where indexing would go
    // out of range.
    EXPECT_EQ(capture->ouvertes.value(capture->ouvertes.size() - 1), QString::fromLatin1(c.attendu)) << "the browser follows";
  }
  auto* liens = carte->findChild<QListWidget*>(QStringLiteral("ListeLiens"));
  // The link was stored after the screen was created, so the list must have been filled since
  // then.
  ASSERT_EQ(liens->count(), 1);
  carte->resize(1200, 800);
  carte->show();
  Clic(liens->viewport(), liens->visualItemRect(liens->item(0)).center());
  // Each value is encoded on its own: the & of the company name becomes %26 and cannot start a new
  // parameter, while the space that stands in the template between first name and name is left
  // alone.
  EXPECT_EQ(adresse(), QStringLiteral("https://annuaire.example/?q=Scierie%20%26%20Fils&v=Quimper&c=Lo%C3%AFc Le%20H%C3%A9naff&x=#inconnu#"));
}

TEST_F(FicheContactTest, LAppelPartDeLaFicheOuDeLaCarteAvecLesNumerosDuContact) {
  Fenetres::Enregistrer(QStringLiteral("FormAppelTel"), [] { return new AppelDouble; });
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  // A contact without numbers comes first, so a call that took the first contact instead of the
  // chosen one would show the wrong name and empty columns.
  Contact(num, QStringLiteral("Vide"));
  const qint64 contact =
      Contact(num, QStringLiteral("Durand"), QStringLiteral("Anne"), {{"Telephone", "02 40 12 34 56"}, {"Mobile", "0611223344"}});
  const auto appel = [] { return qobject_cast<AppelDouble*>(Fenetres::Instance(QStringLiteral("FormAppelTel"))); };
  struct Cas {
    const char* depuis;
  };
  for (const Cas& c : {Cas{"fiche"}, Cas{"carte"}}) {
    SCOPED_TRACE(c.depuis);
    // Each way of calling starts without a dialog, and the record is emptied after the unloading
    // so that nothing from the previous pass remains in it.
    Fenetres::Decharger(QStringLiteral("FormAppelTel"));
    AppelDouble::fins.clear();
    carte->AfficherItem(int(num));
    if (QString::fromLatin1(c.depuis) == u"fiche") {
      FormContact::Ouvrir(QString::number(num), QString::number(contact));
      Cliquer("Appeler");
    } else {
      carte->resize(1200, 800);
      carte->show();
      // vCards are numbered from 0, so this is the second contact.
      Clic(carte->findChild<QFrame*>(QStringLiteral("ImageVCard1")));
      EXPECT_EQ(Boite(QStringLiteral("NumContact")), QString::number(contact));
      // Choosing a contact brings the button bar into view; while closed it sits above the top
      // edge, at a negative height.
      EXPECT_GT(carte->findChild<QFrame*>(QStringLiteral("FrameBoutons"))->y(), 0);
      Clic(carte->findChild<QPushButton*>(QStringLiteral("BoutonAppeler")));
    }
    ASSERT_TRUE(appel());
    EXPECT_EQ(appel()->Nom(), QStringLiteral("Anne Durand"));
    // The contact's landline then mobile, in the columns the user clicks.
    EXPECT_EQ(appel()->Colonnes(),
              (QStringList{QStringLiteral("+33(0)2 40 12 34 56"), QStringLiteral("+33(0)6 11 22 33 44"), QString()}));
    // Showing a company again first ends the call running in the dialog.
    carte->AfficherItem(int(num));
    // One call was running, so exactly one end is expected; two would mean that it had been closed
    // twice.
    EXPECT_EQ(AppelDouble::fins, QStringList{QStringLiteral("Ok_Click")});
  }
  carte->FermerBoutons();
  EXPECT_LT(carte->findChild<QFrame*>(QStringLiteral("FrameBoutons"))->y(), 0);
}

TEST_F(FicheContactTest, LeSMSPartAvecLeNumeroDuContactEnregistre) {
  Fenetres::Enregistrer(QStringLiteral("FormEnvoiSMS"), [] { return new FormEnvoiSMS; });
  const qint64 num = Societe(QStringLiteral("L'Épicerie « Chez Zoé »"), QStringLiteral("Client"));
  const qint64 contact = Contact(num, QStringLiteral("L'Hôte"), QStringLiteral("Zoé"), {{"Mobile", "06 11 22 33 44"}});
  // Opened without a contact number: there is nobody to write to, and the button must not open the
  // SMS window.
  FormContact::Ouvrir(QString::number(num), QString());
  Cliquer("EnvoyerSMS");
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormEnvoiSMS")));
  FormContact::Ouvrir(QString::number(num), QString::number(contact));
  Cliquer("EnvoyerSMS");
  // The real SMS window is used here, not a double, so the test covers the handing over of the
  // contact as well as its reading.
  auto* sms = qobject_cast<FormEnvoiSMS*>(Fenetres::Instance(QStringLiteral("FormEnvoiSMS")));
  ASSERT_TRUE(sms);
  EXPECT_TRUE(sms->isVisible());
  // The window read the contact it was handed.
  EXPECT_EQ(sms->findChild<QLineEdit*>(QStringLiteral("NumContact"))->text(), QString::number(contact));
  EXPECT_EQ(sms->findChild<QLineEdit*>(QStringLiteral("NumSoc"))->text(), QString::number(num));
  // The spaces of the stored mobile number are removed for sending, and the title shows it in that
  // form.
  EXPECT_EQ(sms->Numero(), QStringLiteral("0611223344"));
  EXPECT_EQ(sms->windowTitle(), QStringLiteral("Envoi SMS à Zoé L'Hôte (0611223344)"));
  // The recorder has run since the start, so the click without a contact was silent too.
  EXPECT_TRUE(reponses->Textes().isEmpty());
}

TEST_F(CarteTest, LOrganigrammeOuvreLeGenerateurSurSonModele) {
  Fenetres::Enregistrer(QStringLiteral("FormGenerDoc"), [] { return new GenerateurDouble; });
  const qint64 num = Societe(QStringLiteral("ACME"), QStringLiteral("Client"));
  // No company is shown yet: the click brings a message and the generator is not loaded.
  Clic(carte->findChild<QToolButton*>(QStringLiteral("ImageOrganigramme")));
  EXPECT_EQ(reponses->Textes(), QStringList{QStringLiteral("Veuillez d'abord sélectionner une société")});
  EXPECT_FALSE(Fenetres::EstChargee(QStringLiteral("FormGenerDoc")));

  carte->AfficherItem(int(num));
  Clic(carte->findChild<QToolButton*>(QStringLiteral("ImageOrganigramme")));
  auto* generateur = qobject_cast<GenerateurDouble*>(Fenetres::Instance(QStringLiteral("FormGenerDoc")));
  ASSERT_TRUE(generateur);
  EXPECT_EQ(generateur->etat.value(QStringLiteral("NumSoc")).toString(), QString::number(num));
  EXPECT_EQ(generateur->etat.value(QStringLiteral("NomModeleChoisi")).toString(), QStringLiteral("Organigramme"));
  // Nothing but the company number and the model name is handed over, so a value added to the
  // state would fail here.
  EXPECT_EQ(generateur->etat.size(), 2);
  // One rendering, without forcing HTML; a second call would lengthen the list.
  EXPECT_EQ(generateur->rendus, QList<bool>{false});
  EXPECT_EQ(Boite(QStringLiteral("NumContact")), QStringLiteral("-1"));
}

#include "TestCarteSociete.moc"
