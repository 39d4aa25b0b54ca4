// The part of a company name looked up through the trigram index gives the
// same companies as reading every company, and the index follows every
// write made after it was filled.

#include "EnvironnementTest.h"
#include "companies/FusionSocietes.h"
#include "companies/RequetesListe.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/IndexNomsSocietes.h"
#include "core/Schema.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class IndexNomsTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    fichier = Dossier(QStringLiteral("base")) + QStringLiteral("/Brennix.dat");
    ASSERT_TRUE(Schema::CreerBaseVide(fichier));
    base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
  }

  qint64 Societe(const QVariant& nom, const QVariant& maisonMere = QVariant(), const QVariant& categorie = QVariant(),
                 const QVariant& siret = QVariant()) {
    EXPECT_TRUE(base->Executer(
        QStringLiteral("INSERT INTO Societes (RaisonSociale, MaisonMere, Categorie, Siret) VALUES (?, ?, ?, ?)"),
        {nom, maisonMere, categorie, siret}));
    return base->DernierNum();
  }

  QList<qint64> Nums(const Requete& r) {
    QList<qint64> nums;
    Enregistrements e = base->OuvrirEnregistrements(r.sql, r.parametres);
    EXPECT_TRUE(e.EstOuvert()) << qPrintable(base->DerniereErreur().description) << qPrintable(r.sql);
    for (; !e.EstFin(); e.Suivant()) nums << e.Entier(QStringLiteral("Num"));
    EXPECT_FALSE(e.Erreur().EstErreur()) << qPrintable(r.sql);
    return nums;
  }
  QList<qint64> ParIndex(const QString& texte) { return Nums(RequetesListe::SocietesParNomContenu(texte, texte)); }
  QList<qint64> ParParcours(const QString& texte) {
    return Nums(RequetesListe::SocietesParNomContenuParcours(texte, texte));
  }
  QString Plan(const Requete& r) {
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("EXPLAIN QUERY PLAN ") + r.sql, r.parametres);
    for (; !e.EstFin(); e.Suivant()) lignes << e.Texte(QStringLiteral("detail"));
    return lignes.join(u'\n');
  }

  // Every text of the table gives through the index what the scan gives,
  // and the index is really read when the text is long enough for it.
  void VerifierCommeLeParcours(const QStringList& textes) {
    for (const QString& texte : textes) {
      EXPECT_EQ(ParIndex(texte), ParParcours(texte)) << qPrintable(texte);
      const Requete r = RequetesListe::SocietesParNomContenu(texte, texte);
      if (CleRecherche::Replier(texte).toUcs4().size() >= IndexNomsSocietes::kLongueurMinimale) {
        EXPECT_TRUE(Plan(r).contains(QStringLiteral("VIRTUAL TABLE INDEX"))) << qPrintable(texte) << "\n"
                                                                             << qPrintable(Plan(r));
        EXPECT_FALSE(Plan(r).split(u'\n').contains(QStringLiteral("SCAN Societes"))) << qPrintable(Plan(r));
      }
    }
  }
  QString fichier;
  std::shared_ptr<Base> base;
};

const QStringList kTextes = {
    "bois",  "BOIS",       "l'atelier", "l atelier", "L’ATELIER", "ecole",   "École",  "exupéry", "sÉcUr",
    "oeuvre", "œuvre",     "d’art",     "d'art",     "vigie",     "groupe",  "100%",   "0% b",    "%",
    "%%%",   "_",          "e_t",       "le_t",      "\"gui",     "ets\"",   "k\\s",   "\\",      "a",
    "ab",    "es",         "e",         "zzz",       "",          "   ",     "'",      "12345678900011",
    "deleted", "candidat",
};

TEST_F(IndexNomsTest, LeTexteCherchéDonneLesMêmesSociétésQueLeParcours) {
  const qint64 atelier = Societe(QStringLiteral("L'ATELIER DU BOIS"));
  const qint64 ecole = Societe(QStringLiteral("École Saint-Exupéry"), QStringLiteral("Groupe Éducation"));
  const qint64 securite = Societe(QStringLiteral("Sécurité Plus"), QStringLiteral("Groupe Vigie"), QStringLiteral("Client"),
                                  QStringLiteral("12345678900011"));
  const qint64 oeuvre = Societe(QStringLiteral("ŒUVRE D’ART"));
  const qint64 bio = Societe(QStringLiteral("100% Bio"));
  const qint64 tiret = Societe(QStringLiteral("Le_Tiret_Bas"));
  const qint64 belette = Societe(QStringLiteral("Belette & Fils"));
  Societe(QStringLiteral("Les \"Guillemets\""));
  Societe(QStringLiteral("Back\\slash"));
  Societe(QVariant(), QStringLiteral("Sans Nom Bois"));
  Societe(QStringLiteral("Bois Supprimé"), QVariant(), QStringLiteral("DELETED"));
  Societe(QStringLiteral("ACME Candidat"), QVariant(), QStringLiteral("Candidats"));
  Societe(QStringLiteral("ab"));

  VerifierCommeLeParcours(kTextes);
  // What both must give, so that they are not wrong alike.
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), (QList<qint64>{atelier, atelier + 9}));
  EXPECT_EQ(ParIndex(QStringLiteral("exupéry")), QList<qint64>{ecole});
  EXPECT_EQ(ParIndex(QStringLiteral("vigie")), QList<qint64>{securite});
  EXPECT_EQ(ParIndex(QStringLiteral("12345678900011")), QList<qint64>{securite});
  EXPECT_EQ(ParIndex(QStringLiteral("d'art")), QList<qint64>{oeuvre});
  EXPECT_EQ(ParIndex(QStringLiteral("100%")), QList<qint64>{bio});
  // "_" is a character there, not any character: Belette holds "ett".
  EXPECT_EQ(ParIndex(QStringLiteral("e_t")), QList<qint64>{tiret});
  EXPECT_EQ(ParIndex(QStringLiteral("ett")), QList<qint64>{belette});
}

// Name and parent company are searched in one pass of the index, the text
// as a phrase: characters the index folds otherwise than the program's LIKE,
// characters made of two UTF-16 units, double quotes inside the text, a
// company whose name and parent company both hold it.
TEST_F(IndexNomsTest, UnePhraseSurLesDeuxColonnesDonneLesMêmesSociétésQueLeParcours) {
  const qint64 studio = Societe(QStringLiteral("\U0001F600b Studio"));
  const qint64 cafe = Societe(QStringLiteral("Café \U0001F600\U0001F600 Bar"), QStringLiteral("\U0001F600\U0001F600 Groupe"));
  const qint64 guillemet = Societe(QStringLiteral("A\"B \"\"Conseil\"\""));
  const qint64 deux = Societe(QStringLiteral("Bois Joli"), QStringLiteral("Groupe Bois Joli"));
  Societe(QStringLiteral("Straße Bauer"), QStringLiteral("Stra\u017F\u017Fe Holding"));
  Societe(QStringLiteral("ΣΟΦΟΣ Σοφός"), QStringLiteral("ΟΔΟΣ"));
  Societe(QStringLiteral("\u212Aelvin İstanbul"), QStringLiteral("Ｆｕｌｌ ＷＩＤＴＨ"));
  Societe(QStringLiteral("\uFB01nance Maß"), QStringLiteral("Dupont\u00A0Frères"));
  Societe(QVariant(), QStringLiteral("Bois Sans Nom"));
  Societe(QStringLiteral("Joli Bois Supprimé"), QStringLiteral("Bois"), QStringLiteral("DELETED"));

  VerifierCommeLeParcours(kTextes + QStringList{
      "\U0001F600b", "\U0001F600\U0001F600 ", "\U0001F600\U0001F600", "b \U0001F600", "a\"b", "\"\"con", "\"\"\"",
      "bois joli", "groupe bois", "straße", "strasse", "stra\u017F\u017Fe", "\u017F\u017Fe", "sse", "σοφ", "σοφος",
      "οσ σ", "οδοσ", "kelvin", "\u212Aelvin", "istanbul", "İst", "ｆｕｌｌ", "full", "ｗｉｄｔｈ", "\uFB01na", "fina",
      "maß", "mass", "dupont\u00A0fr", "dupont fr", "ans nom"});
  EXPECT_EQ(ParIndex(QStringLiteral("\U0001F600b")), QList<qint64>{studio});
  EXPECT_EQ(ParIndex(QStringLiteral("\U0001F600\U0001F600 ")), QList<qint64>{cafe});
  EXPECT_EQ(ParIndex(QStringLiteral("a\"b")), QList<qint64>{guillemet});
  EXPECT_EQ(ParIndex(QStringLiteral("bois joli")), QList<qint64>{deux});
}

TEST_F(IndexNomsTest, LIndexSuitLesEcrituresFaitesApresLui) {
  const qint64 atelier = Societe(QStringLiteral("L'ATELIER DU BOIS"));
  const qint64 ecole = Societe(QStringLiteral("École Saint-Exupéry"), QStringLiteral("Groupe Éducation"));
  const qint64 doublon = Societe(QStringLiteral("Ecole St Exupery"), QStringLiteral("Groupe Vigie"));
  const qint64 partante = Societe(QStringLiteral("Menuiserie Partante"));

  // A rename, a new parent company, a parent company removed.
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = 'Ébénisterie du Bois' WHERE Num = ?"),
                             {atelier}));
  ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET MaisonMere = NULL WHERE Num = ?"), {ecole}));
  // A merge: the newer school goes into the older.
  ASSERT_TRUE(FusionSocietes::Fusionner(*base, {ecole, doublon}, false, QDateTime::currentDateTime()));
  // A deletion, then a new company, then one written again under its number.
  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM Societes WHERE Num = ?"), {partante}));
  const qint64 nouvelle = Societe(QStringLiteral("Nouvelle Menuiserie"));
  ASSERT_TRUE(base->Executer(
      QStringLiteral("INSERT OR REPLACE INTO Societes (Num, RaisonSociale) VALUES (?, 'Menuiserie Remplacée')"),
      {nouvelle}));

  EXPECT_EQ(ParIndex(QStringLiteral("atelier")), QList<qint64>{});
  EXPECT_EQ(ParIndex(QStringLiteral("benist")), QList<qint64>{atelier});
  EXPECT_EQ(ParIndex(QStringLiteral("education")), QList<qint64>{});
  EXPECT_EQ(ParIndex(QStringLiteral("exupery")), QList<qint64>{ecole});
  EXPECT_EQ(ParIndex(QStringLiteral("vigie")), QList<qint64>{});
  EXPECT_EQ(ParIndex(QStringLiteral("menuiserie")), QList<qint64>{nouvelle});
  EXPECT_EQ(ParIndex(QStringLiteral("remplac")), QList<qint64>{nouvelle});
  VerifierCommeLeParcours(kTextes + QStringList{"benist", "menuiserie", "partante", "nouvelle", "remplacée"});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM SocietesNoms")).valeur.toInt(),
            base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt());
}

// A database of the previous version gets the index, filled with the
// companies it holds, and the current version; the rebuild gives it back
// whole.
TEST_F(IndexNomsTest, LaMiseANiveauCreeEtRemplitLIndex) {
  const qint64 atelier = Societe(QStringLiteral("L'ATELIER DU BOIS"));
  for (const char* sql : {"DROP TABLE SocietesNoms", "DROP TRIGGER SocietesNomsAjout",
                          "DROP TRIGGER SocietesNomsModification", "DROP TRIGGER SocietesNomsSuppression",
                          "DROP INDEX IdxSocietesSiret", "PRAGMA user_version = 3"})
    ASSERT_TRUE(base->Executer(QString::fromLatin1(sql)));
  const qint64 avant = Societe(QStringLiteral("Boiserie d'Avant"), QStringLiteral("Groupe Bois"));

  ASSERT_TRUE(Schema::CompleterIndex(*base));
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA user_version")).valeur.toInt(), Schema::kVersion);
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), (QList<qint64>{atelier, avant}));
  const qint64 apres = Societe(QStringLiteral("Bois d'Après"));
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), (QList<qint64>{atelier, avant, apres}));
  ASSERT_TRUE(Schema::CompleterIndex(*base));
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), (QList<qint64>{atelier, avant, apres}));

  ASSERT_TRUE(base->Executer(QStringLiteral("DELETE FROM SocietesNoms")));
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), QList<qint64>{});
  ASSERT_TRUE(IndexNomsSocietes::Reconstruire(*base));
  EXPECT_EQ(ParIndex(QStringLiteral("bois")), (QList<qint64>{atelier, avant, apres}));
  EXPECT_EQ(base->Tables().size(), 12);
}

// A bulk writer's transaction: the keys of the companies it adds are
// written at its COMMIT, a company added and renamed inside it keeps one
// entry, and the insert trigger is back after it; not committed, or asked to
// commit with a savepoint still open, everything is rolled back, the trigger
// with it.
TEST_F(IndexNomsTest, LaTransactionGroupeeIndexeSesSocietesASaFin) {
  const qint64 avant = Societe(QStringLiteral("Menuiserie d'Avant"));
  auto declencheur = [&] {
    return base->Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = 'SocietesNomsAjout'"))
        .valeur.toString();
  };
  const QString original = declencheur();
  ASSERT_FALSE(original.isEmpty());
  ASSERT_FALSE(original.contains(QStringLiteral("DELETE")));
  qint64 renommee = 0, deuxieme = 0;
  {
    IndexNomsSocietes::TransactionGroupee lot(*base);
    ASSERT_TRUE(lot.EstOuverte());
    EXPECT_TRUE(declencheur().isEmpty());
    renommee = Societe(QStringLiteral("Ébénisterie Provisoire"));
    ASSERT_TRUE(base->Executer(QStringLiteral("UPDATE Societes SET RaisonSociale = 'Ébénisterie Définitive' WHERE Num = ?"),
                               {renommee}));
    ASSERT_TRUE(base->Debuter());  // a record's savepoint, released
    deuxieme = Societe(QStringLiteral("Charpente Łukasz"), QStringLiteral("Groupe Bois"));
    ASSERT_TRUE(base->Valider());
    ASSERT_TRUE(base->Debuter());  // a record's savepoint, rolled back
    Societe(QStringLiteral("Charpente Annulée"));
    ASSERT_TRUE(base->Annuler());
    ASSERT_TRUE(lot.Valider());
  }
  EXPECT_EQ(base->Profondeur(), 0);
  EXPECT_EQ(declencheur(), original);
  EXPECT_EQ(ParIndex(QStringLiteral("definitive")), QList<qint64>{renommee});
  EXPECT_EQ(ParIndex(QStringLiteral("provisoire")), QList<qint64>{});
  EXPECT_EQ(ParIndex(QStringLiteral("lukasz")), QList<qint64>{deuxieme});
  EXPECT_EQ(ParIndex(QStringLiteral("annul")), QList<qint64>{});
  VerifierCommeLeParcours({"menuiserie", "ebenisterie", "charpente", "groupe bois", "bois"});
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM SocietesNoms")).valeur.toInt(),
            base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt());

  // Not committed: rolled back whole, the trigger back.
  {
    IndexNomsSocietes::TransactionGroupee lot(*base);
    ASSERT_TRUE(lot.EstOuverte());
    Societe(QStringLiteral("Scierie Abandonnée"));
  }
  // Asked to commit inside a savepoint: refused, rolled back whole.
  {
    IndexNomsSocietes::TransactionGroupee lot(*base);
    Societe(QStringLiteral("Scierie Refusée"));
    ASSERT_TRUE(base->Debuter());
    EXPECT_FALSE(lot.Valider());
  }
  EXPECT_EQ(base->Profondeur(), 0);
  EXPECT_EQ(declencheur(), original);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Societes WHERE RaisonSociale LIKE 'Scierie%'")).valeur.toInt(), 0);
  // Written after it, one at a time: the trigger indexes them again.
  const qint64 apres = Societe(QStringLiteral("Scierie d'Après"));
  EXPECT_EQ(ParIndex(QStringLiteral("scierie")), QList<qint64>{apres});
  EXPECT_EQ(ParIndex(QStringLiteral("menuiserie")), QList<qint64>{avant});
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO SocietesNoms (SocietesNoms) VALUES ('integrity-check')")));
}

}  // namespace
