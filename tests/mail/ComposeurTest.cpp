/*
 * Builds the workstation around the composer and gives the tests their ways to act on it and
 * observe it. SetUp opens a database and registers a maker for each screen under its name in
 * Fenetres; the other methods find the screens again by those names, so they depend on it. Ouvrir
 * comes before anything that needs the editing page, since it waits for the page to load.
 */
#include "ComposeurTest.h"
#include "TemoinProcessus.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"

#include <QDir>
#include <QTest>

// If an assertion fails here, GoogleTest skips the test body but still runs TearDown, which
// therefore has to cope with a base that was never opened.
void ComposeurTest::SetUp() {
  EnvoiTest::SetUp();
  ASSERT_TRUE(NouvelleBase());
  base = OuvrirBase();
  ASSERT_TRUE(base);
  Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("Martin"));
  Principale::Perso.DefinirTexte(QStringLiteral("MonEmail"), QStringLiteral("martin@exemple.test"));
  Fenetres::Enregistrer(NomsSocietes::FormProspect::Nom, [] { return new FicheTest; });
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  Fenetres::Enregistrer(NomsSocietes::FormContact::Nom, [] {
    auto* carte = new QWidget;
    (new QLineEdit(carte))->setObjectName(QStringLiteral("Num"));
    return carte;
  });
  // This list is static and outlives a test, so it is emptied before each one.
  TemoinParametres::pages.clear();
  Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new TemoinParametres; });
  Fenetres::Enregistrer(NomsMail::FormEnvoiMail::Nom, [] { return new FormEnvoiMail; });
  // The function given here stands in for the file dialog: it notes the starting folder and
  // answers with fichiersChoisis. It captures this fixture, so TearDown has to remove it.
  FormEnvoiMail::DefinirChoixFichiers([this](QWidget*, const QString& depart) {
    choixDemandes << depart;
    return fichiersChoisis;
  });
  // Comes last, so that a test sees only the process calls it causes itself.
  OublierAppelsProcessus();
}

void ComposeurTest::TearDown() {
  FormEnvoiMail::DefinirChoixFichiers(nullptr);
  // The windows go before the database is released, and the parent fixture is taken down last, the
  // reverse of SetUp.
  Fenetres::DechargerTout();
  base.reset();
  EnvoiTest::TearDown();
}

void ComposeurTest::Afficher(const QString& numSoc, const QString& numContact) {
  QWidget* fiche = Fenetres::Instance(NomsSocietes::FormProspect::Nom);
  fiche->findChild<QLineEdit*>(QStringLiteral("Num"))->setText(numSoc);
  fiche->findChild<QLineEdit*>(QStringLiteral("NumContact"))->setText(numContact);
}

FormEnvoiMail* ComposeurTest::Ouvrir() {
  auto* composeur = qobject_cast<FormEnvoiMail*>(Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom));
  // Only the web host has a page to wait for; with another host, or no composer, this step is
  // passed over.
  if (auto* web = composeur ? dynamic_cast<HoteEditeurHtmlWeb*>(&composeur->Hote()) : nullptr) {
    EXPECT_TRUE(web->AttendrePage(20000)) << "the editing page did not load";
  }
  return composeur;
}

FormEnvoiMail* ComposeurTest::Composeur() const {
  return qobject_cast<FormEnvoiMail*>(Fenetres::Instance(NomsMail::FormEnvoiMail::Nom));
}

QLineEdit* ComposeurTest::Boite(const char* nom) const {
  FormEnvoiMail* composeur = Composeur();
  return composeur ? composeur->findChild<QLineEdit*>(QString::fromLatin1(nom)) : nullptr;
}

QStringList ComposeurTest::Fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files, QDir::Name); }

QStringList ComposeurTest::Evenements() {
  QStringList lignes;
  Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("SELECT NumSoc, Detail FROM Evenements ORDER BY Num"));
  for (; !e.EstFin(); e.Suivant()) lignes << e.Texte(QStringLiteral("NumSoc")) + u'|' + e.Texte(QStringLiteral("Detail"));
  return lignes;
}

int ComposeurTest::Reconstructions() const {
  // The cast holds because SetUp registers FicheTest under this name.
  return static_cast<FicheTest*>(Fenetres::Instance(NomsSocietes::FormProspect::Nom))->reconstructions;
}

int ComposeurTest::HautEditeur() const { return Composeur() ? Twips::DepuisPixels(Composeur()->Frame4()->y()) : -1; }
