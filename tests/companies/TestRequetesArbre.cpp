// The statements of the company tree walk the narrow indexes made for them
// and give the same rows, in the same order, as the same statements reading
// the table itself: messy names and categories, companies equal on every
// key, heavy values with and without the no-value rows.

#include "EnvironnementTest.h"
#include "companies/ReglesListe.h"
#include "companies/RequetesListe.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/Schema.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace ReglesListe;

struct Societe {
  const char* nom;  // nullptr: no value
  const char* categorie;
  const char* contact;
  const char* proprietaire;
};

// Written in this order, so that companies equal on name and category come
// with their owners in the reverse order of their numbers.
const Societe kSocietes[] = {
    {"Martin", "Client", "DUPONT", "zoe"},
    {"Martin", "Client", "DUPONT", "albert"},
    {"Martin", "Client", "DUPONT", "albert"},
    {"martin", "Client", nullptr, "jdupont"},
    {"École Dupont", "Prospect chaud", "LÉON", "jdupont"},
    {"ecole dupont", "prospect chaud", "", nullptr},
    {"Éco", nullptr, "O'BRIEN", "jdupont"},
    {"Zoé l'Artisan", "", "MÜLLER", "jdupont"},
    {"« Chez Léon »", "Salon 1", "L’HÔTE", "jdupont"},
    {"", "Salon 1", "X", "jdupont"},
    {nullptr, "Salon 1", nullptr, nullptr},
    {"123 Garage", "Client", "GARAGE", "jdupont"},
    {"a", "Fournisseur", "A", "jdupont"},
    {"A", "Fournisseur", "A", "jdupont"},
    {"Œuvre d'Art", "Fournisseur", "ŒIL", "jdupont"},
    {"B&B", "Client", "B", "jdupont"},
    {"Candidat Unique", "Candidats", "C", "jdupont"},
    {"Supprimée", "DELETED", "D", "jdupont"},
    {"zèbre", nullptr, nullptr, "jdupont"},
};

class RequetesArbreTest : public EnvironnementTest {
 protected:
  void SetUp() override {
    EnvironnementTest::SetUp();
    const QString fichier = Dossier(QStringLiteral("base")) + QStringLiteral("/Brennix.dat");
    ASSERT_TRUE(Schema::CreerBaseVide(fichier));
    base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base);
    auto valeur = [](const char* texte) { return texte ? QVariant(QString::fromUtf8(texte)) : QVariant(); };
    for (const Societe& s : kSocietes)
      ASSERT_TRUE(base->Executer(
          QStringLiteral("INSERT INTO Societes (RaisonSociale, Categorie, NomContact, Proprietaire) VALUES (?, ?, ?, ?)"),
          {valeur(s.nom), valeur(s.categorie), valeur(s.contact), valeur(s.proprietaire)}));
  }

  // Every column of every row, a null told from an empty text.
  QStringList Lignes(const QString& sql, const QVariantList& parametres) {
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(sql, parametres);
    EXPECT_TRUE(e.EstOuvert()) << qPrintable(sql);
    for (; !e.EstFin(); e.Suivant()) {
      QStringList champs;
      for (int i = 0; i < e.NombreChamps(); ++i) {
        const QVariant v = e.Champ(i);
        champs << (v.isNull() ? QStringLiteral("<nul>") : v.toString());
      }
      lignes << champs.join(u'|');
    }
    EXPECT_FALSE(e.Erreur().EstErreur()) << qPrintable(sql);
    return lignes;
  }

  QString Plan(const Requete& r) {
    QStringList lignes;
    Enregistrements e = base->OuvrirEnregistrements(QStringLiteral("EXPLAIN QUERY PLAN ") + r.sql, r.parametres);
    for (; !e.EstFin(); e.Suivant()) lignes << e.Texte(QStringLiteral("detail"));
    return lignes.join(u'\n');
  }

  // The statement as written, and the same statement told to read the
  // table. casse: the rows compared without regard to case, for the counts
  // of first letters, whose group names one of its rows' letters (the
  // engine picks which, and both give the same group key and heavy value).
  void VerifierCommeLaTable(const Requete& r, const QString& index, bool casse = true) {
    QString surLaTable = r.sql;
    surLaTable.replace(QStringLiteral("FROM Societes "), QStringLiteral("FROM Societes NOT INDEXED "));
    ASSERT_NE(surLaTable, r.sql);
    QStringList attendues = Lignes(surLaTable, r.parametres), obtenues = Lignes(r.sql, r.parametres);
    if (!casse) {
      for (QString& ligne : attendues) ligne = ligne.toUpper();
      for (QString& ligne : obtenues) ligne = ligne.toUpper();
    }
    EXPECT_FALSE(attendues.isEmpty()) << qPrintable(r.sql);
    EXPECT_EQ(obtenues, attendues) << qPrintable(r.sql);
    EXPECT_TRUE(Plan(r).contains(index)) << qPrintable(Plan(r));
  }

  std::shared_ptr<Base> base;
};

RequetesListe::Contexte Contexte(int mode, const QVariantList& lourdes = {}) {
  RequetesListe::Contexte c;
  c.mode = mode;
  c.valeursLourdes = lourdes;
  return c;
}

TEST_F(RequetesArbreTest, LesComptesDesGroupesLisentLeurIndex) {
  VerifierCommeLaTable(RequetesListe::Groupes(Contexte(ParCategorie)), QStringLiteral("COVERING INDEX"));
  VerifierCommeLaTable(RequetesListe::Groupes(Contexte(ParLettre)), QStringLiteral("COVERING INDEX IdxSocietesLettre"),
                       false);
}

TEST_F(RequetesArbreTest, LesSocietesDuRegroupementSontCellesDeLaTableDansLeMemeOrdre) {
  const struct {
    int mode;
    QVariantList lourdes;
  } cas[] = {
      {ParCategorie, {}},
      {ParCategorie, {QStringLiteral("Client")}},
      {ParCategorie, {QStringLiteral("Client"), QVariant()}},
      {ParCategorie, {QVariant()}},
      {ParLettre, {}},
      {ParLettre, {QStringLiteral("M"), QStringLiteral("é")}},
      {ParLettre, {QStringLiteral("a"), QVariant()}},
      {ParLettre, {QVariant()}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.mode);
    VerifierCommeLaTable(RequetesListe::Societes(Contexte(c.mode, c.lourdes)), QStringLiteral("COVERING INDEX IdxSocietesArbre"));
  }
}

// The companies a search found are read by their numbers, not by walking
// an index of every company.
TEST_F(RequetesArbreTest, LesSocietesDUneRechercheSontLuesParLeurNumero) {
  for (const int mode : {int(ParCategorie), int(ParLettre)}) {
    const Requete r = RequetesListe::Recherche(Contexte(mode), QStringLiteral("2,5,19"));
    EXPECT_TRUE(Plan(r).contains(QStringLiteral("INTEGER PRIMARY KEY"))) << qPrintable(Plan(r));
    EXPECT_EQ(Lignes(r.sql, r.parametres).size(), 3);
  }
}

// The companies of a large result, read by walking the list of found
// numbers, are those of the table whose number the list names, each once
// and by increasing number, whatever the list holds: numbers repeated (a
// company found by two of its contacts), out of order, blanks, pieces that
// are no number or no whole number, numbers of no company. With the narrow
// index and without it.
TEST_F(RequetesArbreTest, LesSocietesDUnGrandResultatSontCellesDeLaListeChacuneUneFois) {
  QString longue;
  for (int i = 0; i < 600; ++i) longue += QString::number(19 - i % 23) + u',';
  longue.chop(1);
  const char* const listes[] = {"1,2,3",   "3,1,2,2,3,1", " 5 , 19,5 ", "2,abc,,4", "100,200,2", "-1", "",
                                "7.0,7",   "2.5,3",       "1e1,10",     "0,-0,+4",  "0000000000000000005,006", "99999999999999999999,3",  "19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1"};
  QStringList textes;
  for (const char* liste : listes) textes << QString::fromUtf8(liste);
  textes << longue;
  const QStringList table = Lignes(QStringLiteral("SELECT Num, Categorie, Proprietaire FROM Societes NOT INDEXED ORDER BY Num"), {});
  for (const QString& liste : textes) {
    SCOPED_TRACE(qPrintable(liste.left(60)));
    QSet<qint64> nommes;
    for (const QString& morceau : liste.split(u',')) {
      bool ok = false;
      const double valeur = morceau.trimmed().toDouble(&ok);
      if (ok && valeur == std::floor(valeur) && std::abs(valeur) < 1e18) nommes << qint64(valeur);
    }
    QStringList attendues;
    for (const QString& ligne : table)
      if (nommes.contains(ligne.section(u'|', 0, 0).toLongLong())) attendues << ligne;
    for (const bool etroit : {true, false}) {
      const Requete r = RequetesListe::RechercheSansTextes(liste, etroit);
      EXPECT_EQ(Lignes(r.sql, r.parametres), attendues) << etroit;
      if (etroit) EXPECT_TRUE(Plan(r).contains(QStringLiteral("COVERING INDEX IdxSocietesNumCategorie"))) << qPrintable(Plan(r));
    }
  }
}

// Companies equal on every key of the order come by number.
TEST_F(RequetesArbreTest, LesSocietesEgalesSurToutesLesClesViennentParNumero) {
  const QStringList lignes = Lignes(RequetesListe::Societes(Contexte(ParCategorie)).sql, {});
  QStringList martins;
  for (const QString& ligne : lignes)
    if (ligne.section(u'|', 1, 1) == u"Martin") martins << ligne.section(u'|', 0, 0);
  EXPECT_EQ(martins, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// The companies of a contact-name beginning, read from the two covering
// indexes, are those the former statement (one OR over the contacts' rows)
// finds reading the table: accents, apostrophes, NULL and empty names, a
// contact found by both its names, two contacts of one company.
TEST_F(RequetesArbreTest, LesSocietesDUnDebutDeNomDeContactSontCellesDeLaTable) {
  const struct {
    qint64 numSoc;
    const char* nom;
    const char* prenom;
  } contacts[] = {
      {1, "Dupont", "Jean"},      {2, "DUPONT", "Dupont"},   {3, "dupond", nullptr},  {3, "Dupont", "Marie"},
      {4, "Élise", "Éric"},       {5, "elisabeth", ""},      {6, "O'Brien", "Seán"},  {7, "O’Neil", "L'Hôte"},
      {8, nullptr, "Dupont"},     {9, "", nullptr},          {10, "Œuvre", "Zoé"},    {11, "Lhote", "Oscar"},
      {12, "  Dupont", "jean-paul"},
  };
  auto valeur = [](const char* texte) { return texte ? QVariant(QString::fromUtf8(texte)) : QVariant(); };
  for (const auto& c : contacts)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Nom, Prenom) VALUES (?, ?, ?)"),
                               {c.numSoc, valeur(c.nom), valeur(c.prenom)}));
  // The numbers found, each once, in number order.
  auto Societes = [&](const QString& sql, const QVariantList& parametres) {
    QStringList nums = Lignes(sql, parametres);
    nums.removeDuplicates();
    std::sort(nums.begin(), nums.end(), [](const QString& a, const QString& b) { return a.toLongLong() < b.toLongLong(); });
    return nums;
  };
  for (const char* debut : {"dup", "Dupont", "DUPON", "é", "E", "éli", "o'", "O’", "o b", "l'h", "lho", "œ", "oe",
                            "Jean", "jean-", "zzz", " ", ""}) {
    SCOPED_TRACE(debut);
    const Requete r = RequetesListe::SocietesParDebutDeNomDeContact(QString::fromUtf8(debut));
    QVariantList parametres;
    const QString nom = CleRecherche::Debut(QStringLiteral("Nom"), QString::fromUtf8(debut), parametres);
    const QString prenom = CleRecherche::Debut(QStringLiteral("Prenom"), QString::fromUtf8(debut), parametres);
    const QString surLaTable =
        QStringLiteral("SELECT NumSoc FROM Contacts NOT INDEXED WHERE (") + nom + QStringLiteral(") OR (") + prenom + u')';
    EXPECT_EQ(Societes(r.sql, r.parametres), Societes(surLaTable, parametres));
    if (QString::fromUtf8(debut).trimmed().isEmpty()) continue;
    const QString plan = Plan(r);
    EXPECT_TRUE(plan.contains(QStringLiteral("COVERING INDEX IdxContactsCleNomSociete")) &&
                plan.contains(QStringLiteral("COVERING INDEX IdxContactsClePrenomSociete")))
        << qPrintable(plan);
  }
  // Absolute answers, where both forms could be wrong alike.
  EXPECT_EQ(Societes(RequetesListe::SocietesParDebutDeNomDeContact(QStringLiteral("dupont")).sql,
                     RequetesListe::SocietesParDebutDeNomDeContact(QStringLiteral("dupont")).parametres),
            (QStringList{"1", "2", "3", "8"}));
  EXPECT_EQ(Societes(RequetesListe::SocietesParDebutDeNomDeContact(QStringLiteral("eli")).sql,
                     RequetesListe::SocietesParDebutDeNomDeContact(QStringLiteral("eli")).parametres),
            (QStringList{"4", "5"}));
}

}  // namespace
