// The search box of the company tree, resolved on a real database.

#include "ListeTest.h"
#include "companies/ReglesListe.h"
#include "core/Arbres.h"
#include "core/CleRecherche.h"
#include "core/Schema.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ReglesListe;

class RechercheTest : public ListeTest {
 protected:
  void SetUp() override {
    ListeTest::SetUp();
    acme = Societe(QStringLiteral("ACME"), QStringLiteral("Client"), {{"Fax", "04 78 00 00 01"}});
    martinSa = Societe(QStringLiteral("Martin SA"), QStringLiteral("Prospect"));
    securite = Societe(QStringLiteral("Securite Plus"), QStringLiteral("Client"),
                       {{"MaisonMere", "Groupe Vigie"}, {"Siret", "12345678900011"}});
    arbre = Societe(QStringLiteral("L Arbre Vert"), QStringLiteral("Client"));
    sept = Societe(QStringLiteral("7 Collines"), QStringLiteral("Client"));
    candidat = Societe(QStringLiteral("ACME Candidat"), QStringLiteral("Candidats"), {{"Num", 42}});
    Contact(acme, QStringLiteral("Martin"), QStringLiteral("Hélène"),
            {{"Email", "h.martin@acme.fr"}, {"Telephone", "01 23 45 67 89"}});
    Contact(securite, QStringLiteral("Durand"), QStringLiteral("Paul"), {{"Mobile", "+33 6 12 34 56 78"}});
  }

  // The company leaves of the tree after a search.
  QStringList Trouvees(const QString& texte, const QString& regroupement = QStringLiteral("Categorie")) {
    ecran->Recherche()->setText(texte);
    Construire(regroupement);
    QStringList cles;
    for (QTreeWidgetItemIterator it(ecran->Liste()); *it; ++it) {
      if ((*it)->childCount() == 0) cles << Arbres::Cle(**it);
    }
    return cles;
  }
  static QString S(qint64 num) { return CleSociete(num); }

  qint64 acme = 0, martinSa = 0, securite = 0, arbre = 0, sept = 0, candidat = 0;
};

TEST_F(RechercheTest, ChaqueGenreDeTexte) {
  const struct {
    const char* texte;
    QStringList trouvees;
  } cas[] = {
      {"ac", {S(acme)}},                            // beginning of a name, candidates left out
      {"7", {S(sept)}},                             // a small number is the beginning of a name
      {"h.martin@acme.fr", {S(acme)}},              // a contact's e-mail, whole
      {" H.MARTIN@acme.fr ", {S(acme)}},            // blanks around it and case do not count
      {"01 23 45 67 89", {S(acme)}},                // a contact's telephone
      {"+33 1 23 45 67 89", {S(acme)}},             // written another way
      {"06 12 34 56 78", {S(securite)}},            // a contact's mobile
      {"0478000001", {S(acme)}},                    // a company's fax
      {"sécurité", {S(securite)}},                  // é and è are looked for as e
      {"vigie", {S(securite)}},                     // nothing begins with it: parent company
      {"12345678900011", {"zero", "rech"}},         // digits only: a telephone number, not a Siret
      {"Hélène", {S(acme)}},                        // a contact's first name, as typed
      {"%", {}},                                    // a wildcard is a character like any other
  };
  for (const auto& c : cas) EXPECT_EQ(Trouvees(QString::fromUtf8(c.texte)), c.trouvees) << c.texte;
}

// Whatever a name holds (accents, capitals, apostrophes), the text that names
// it finds it; a company's own telephone and e-mail find it too.
TEST_F(RechercheTest, LesNomsSeComparentSurLeurCleRepliee) {
  const qint64 atelier = Societe(QStringLiteral("L'ATELIER DU BOIS"), QStringLiteral("Client"));
  const qint64 ecole = Societe(QStringLiteral("École Saint-Exupéry"), QVariant(),
                               {{"Telephone", "05 55 12 34 56"}, {"Email", "secretariat@ecole-se.fr"}});
  const qint64 delices = Societe(QStringLiteral("Pâtisserie Les Délices"), QStringLiteral(""));
  const qint64 oeuvre = Societe(QStringLiteral("ŒUVRE D’ART"), QStringLiteral("Prospect"));
  Contact(delices, QStringLiteral("ÉTIENNE"), QStringLiteral("Zoé"));
  const struct {
    const char* texte;
    QStringList trouvees;
  } cas[] = {
      {"L'ATELIER DU BOIS", {S(atelier)}},
      {"l atelier", {S(atelier)}},
      {"école", {S(ecole)}},
      {"École", {S(ecole)}},
      {"ECOLE SAINT", {S(ecole)}},
      {"Exupéry", {S(ecole)}},
      {"Saint-Exupéry", {S(ecole)}},
      {"saint-exupery", {S(ecole)}},
      {"Délices", {S(delices)}},
      {"DELICES", {S(delices)}},
      {"oeuvre d'art", {S(oeuvre)}},
      {"etienne", {S(delices)}},
      {"zoe", {S(delices)}},
      {"05 55 12 34 56", {S(ecole)}},
      {"SECRETARIAT@ecole-se.fr", {S(ecole)}},
  };
  for (const auto& c : cas) EXPECT_EQ(Trouvees(QString::fromUtf8(c.texte)), c.trouvees) << c.texte;
}

TEST_F(RechercheTest, UnNumeroDeSocieteMontreCetteSocieteSeule) {
  const QString derniere = ecran->Etat().DerniereRecherche;
  EXPECT_EQ(Trouvees(QString::number(candidat)), QStringList{S(candidat)});
  EXPECT_EQ(ecran->ResultatRecherche(), QString::number(candidat));
  EXPECT_EQ(ecran->Etat().DerniereRecherche, derniere);
}

TEST_F(RechercheTest, LApostropheDevientUnBlanc) {
  EXPECT_EQ(Trouvees(QStringLiteral("L'Arbre")), QStringList{S(arbre)});
  EXPECT_EQ(ecran->Recherche()->text(), QStringLiteral("L Arbre"));
}

TEST_F(RechercheTest, LaMemeRechercheRepeteeCherchePlusLoin) {
  EXPECT_EQ(Trouvees(QStringLiteral("Martin")), QStringList{S(martinSa)});
  EXPECT_EQ(ecran->ResultatRecherche(), QString::number(martinSa));
  // The second time, also the companies whose contacts bear the name.
  EXPECT_EQ(Trouvees(QStringLiteral("Martin")), (QStringList{S(acme), S(martinSa)}));
  EXPECT_EQ(ecran->ResultatRecherche(), QStringLiteral("%1,%2,%1").arg(martinSa).arg(acme));
}

TEST_F(RechercheTest, SansCorrespondanceLaRechercheSurInternetEstProposee) {
  EXPECT_EQ(Trouvees(QStringLiteral("xyz")), (QStringList{"zero", "rech"}));
  EXPECT_EQ(ecran->ResultatRecherche(), QStringLiteral("-1"));
  EXPECT_EQ(Noeuds(), (QStringList{"Local|Base propriétaire", "  zero|aucune correspondance...",
                                   "Internet|Xyz sur Internet (Beta)", "  rech|Lancer la recherche..."}));
  EXPECT_EQ(Couleur(QStringLiteral("Local")), kBleu);
  EXPECT_EQ(Couleur(QStringLiteral("zero")), 6316128);
  EXPECT_EQ(Couleur(QStringLiteral("Internet")), 14496704);
  EXPECT_EQ(Couleur(QStringLiteral("rech")), 6316128);
  EXPECT_TRUE(Noeud(QStringLiteral("Local"))->isExpanded());
  EXPECT_TRUE(Noeud(QStringLiteral("Internet"))->isExpanded());

  // An e-mail address is matched whole.
  EXPECT_EQ(Trouvees(QStringLiteral("h.martin@")), (QStringList{"zero", "rech"}));
  // Two characters that find nothing leave the tree empty.
  EXPECT_EQ(Trouvees(QStringLiteral("xy")), QStringList{});
  EXPECT_EQ(ecran->Arbre().Nombre(), 0);
}

TEST_F(RechercheTest, LaRechercheSeRegroupeCommeLArbre) {
  ecran->Recherche()->setText(QStringLiteral("h.martin@acme.fr"));
  Construire(QStringLiteral("Nom"));
  EXPECT_EQ(Noeuds().size(), 2);
  EXPECT_EQ(Noeuds().value(1).section(u'|', 1), QStringLiteral("Martin Hélène  "));
  EXPECT_TRUE(Noeuds().value(1).startsWith(QStringLiteral("  s%1 ").arg(acme)));

  ecran->Recherche()->setText(QStringLiteral("ac"));
  Construire(QStringLiteral("Societe"));
  EXPECT_EQ(Noeuds(), (QStringList{"A|A", "  " + S(acme) + "|ACME - "}));
  EXPECT_EQ(Compteur(), QStringLiteral(" 1 occurrences"));
}

namespace {

// The folding of the files of version 4, whose keys kept ß, ø, ł and đ:
// lower case, decomposed, marks dropped, œ and æ as two letters.
void CleVersion4(sqlite3_context* contexte, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(contexte);
    return;
  }
  QString texte = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
  for (QChar& c : texte) {
    if (c == u'\'' || c == u'\u2019' || c == u'\u2018' || c == u'`' || c == u'\u00B4') c = u' ';
  }
  QString cle;
  for (QChar c : texte.toLower().normalized(QString::NormalizationForm_D)) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (c == u'œ') cle += QStringLiteral("oe");
    else if (c == u'æ') cle += QStringLiteral("ae");
    else cle += c;
  }
  const QByteArray utf8 = cle.toUtf8();
  sqlite3_result_text(contexte, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Companies and contacts whose names hold the letters that have no
// decomposition (ø, ł, đ) and ß, and the texts a user types for them.
class LettresSansDecompositionTest : public RechercheTest {
 protected:
  void Ecrire() {
    strasse = Societe(QStringLiteral("Straße & Fils"), QStringLiteral("Client"));
    lodz = Societe(QStringLiteral("Łódź Meble"), QStringLiteral("Client"));
    oresund = Societe(QStringLiteral("Øresund Trading"), QStringLiteral("Client"));
    dordevic = Societe(QStringLiteral("Đorđević d.o.o."), QStringLiteral("Client"));
    Contact(lodz, QStringLiteral("Wałęsa"), QStringLiteral("Łucja"));
    Contact(oresund, QStringLiteral("Bjørnstad"), QStringLiteral("Søren"));
  }
  void VerifierLesCas() {
    const struct {
      const char* texte;
      qint64 trouvee;
    } cas[] = {
        {"strasse", strasse},  // the beginning of a name, ß typed as ss
        {"Straße", strasse},   // as the name holds it
        {"STRASSE & FILS", strasse},
        {"lodz", lodz},
        {"Łódź", lodz},
        {"LODZ MEBLE", lodz},
        {"oresund", oresund},
        {"Øresund", oresund},
        {"dordevic", dordevic},
        {"Đorđević", dordevic},
        {"rdevic", dordevic},  // the part of a name (trigram index)
        {"orđev", dordevic},   // the part, typed with đ
        {"odz meb", lodz},
        {"walesa", lodz},      // a contact's name
        {"lucja", lodz},       // a contact's first name
        {"bjornstad", oresund},
        {"Søren", oresund},
    };
    for (const auto& c : cas) EXPECT_EQ(Trouvees(QString::fromUtf8(c.texte)), QStringList{S(c.trouvee)}) << c.texte;
  }
  qint64 strasse = 0, lodz = 0, oresund = 0, dordevic = 0;
};

}  // namespace

// ß, ø, ł and đ fold as the import's keys fold them: "strasse" finds
// "Straße", "lodz" finds "Łódź", at the beginning of a name, inside it and in
// a contact's names.
TEST_F(LettresSansDecompositionTest, SeRetrouventRepliees) {
  Ecrire();
  VerifierLesCas();
}

// A file of version 4: its keys written by the folding of that version
// (declared here in place of the program's), its insert trigger as it was. The start-up's step rebuilds the keys:
// what the file held is found as in a new file, and the file is whole.
TEST_F(LettresSansDecompositionTest, UnFichierDeLaVersionPrecedenteEstRepliePareilParSonEtape) {
  sqlite3* db = base->Poignee();
  auto integrite = [&] { return base->Valeur(QStringLiteral("PRAGMA integrity_check")).valeur.toString(); };
  ASSERT_EQ(sqlite3_create_function_v2(db, "CleRecherche", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                       CleVersion4, nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const char* sql :
       {"DROP TRIGGER SocietesNomsAjout",
        "CREATE TRIGGER SocietesNomsAjout AFTER INSERT ON Societes BEGIN DELETE FROM SocietesNoms WHERE rowid = new.Num; "
        "INSERT INTO SocietesNoms (rowid, Nom, MaisonMere) VALUES (new.Num, CleRecherche(new.RaisonSociale), "
        "CleRecherche(new.MaisonMere)); END",
        "REINDEX", "PRAGMA user_version = 4"})
    ASSERT_TRUE(base->Executer(QString::fromLatin1(sql))) << sql;
  Ecrire();
  ASSERT_EQ(integrite(), QStringLiteral("ok"));

  // The program opens it with its own folding: the old keys do not match it.
  ASSERT_TRUE(CleRecherche::Declarer(db));
  EXPECT_NE(integrite(), QStringLiteral("ok"));
  EXPECT_EQ(Trouvees(QStringLiteral("lodz")), (QStringList{"zero", "rech"}));

  ASSERT_TRUE(Schema::CompleterIndex(*base)) << base->DerniereErreur().description.toStdString();
  EXPECT_EQ(base->Valeur(QStringLiteral("PRAGMA user_version")).valeur.toInt(), Schema::kVersion);
  EXPECT_EQ(integrite(), QStringLiteral("ok"));
  EXPECT_TRUE(base->Executer(QStringLiteral("INSERT INTO SocietesNoms (SocietesNoms) VALUES ('integrity-check')")));
  EXPECT_FALSE(base->Valeur(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'SocietesNomsAjout'"))
                   .valeur.toString()
                   .contains(QStringLiteral("DELETE")));
  VerifierLesCas();

  // Written after the step: a new company, one written again under its
  // number; each indexed once.
  const qint64 nouvelle = Societe(QStringLiteral("Gdańsk Stocznia"), QStringLiteral("Client"));
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT OR REPLACE INTO Societes (Num, RaisonSociale) VALUES (?, 'Großhandel Łukasz')"),
                             {lodz}));
  EXPECT_EQ(Trouvees(QStringLiteral("gdansk")), QStringList{S(nouvelle)});
  EXPECT_EQ(Trouvees(QStringLiteral("andel lukasz")), QStringList{S(lodz)});
  EXPECT_EQ(Trouvees(QStringLiteral("meble")), (QStringList{"zero", "rech"}));
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM SocietesNoms")).valeur.toInt(),
            base->Valeur(QStringLiteral("SELECT count(*) FROM Societes")).valeur.toInt());
  EXPECT_EQ(integrite(), QStringLiteral("ok"));
  // Run again at the next start, the step is not.
  ASSERT_TRUE(Schema::CompleterIndex(*base));
  EXPECT_EQ(Trouvees(QStringLiteral("grosshandel")), QStringList{S(lodz)});
}
