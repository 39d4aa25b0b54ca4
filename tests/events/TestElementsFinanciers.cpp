// The finance list's rows, the quick financial entry and the process entries
// of the follow-up load, on a real database file.

#include "BaseTest.h"
#include "TemoinProcessus.h"
#include "TemoinBasDePage.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/DeclenchementProcessus.h"
#include "core/EcritureFinance.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "events/ChargeurSuivi.h"
#include "events/ElementsFinanciers.h"
#include "events/EntreesProcessus.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Stands for the bottom bar: records the feed lines.
class ElementsFinanciersTest : public BaseTest {
 protected:
  // These settings feed the expected values: a rate of 20 turns 100 into 120, the currency ends
  // the event text, and the user owns both rows. The clock stands at 14:30:05, so a stored
  // midnight can only come from dropping the hour. Process calls left by an earlier test are
  // forgotten last.
  void SetUp() override {
    BaseTest::SetUp();
    Horloge::Fixer(QDateTime(QDate(2024, 3, 12), QTime(14, 30, 5)));
    Principale::Public.DefinirTexte(QStringLiteral("TVA"), QStringLiteral("20"));
    Principale::Public.DefinirTexte(QStringLiteral("Devise"), QStringLiteral("EUR"));
    Principale::Perso.DefinirTexte(QStringLiteral("Utilisateur"), QStringLiteral("marc"));
    OublierAppelsProcessus();
  }
  void TearDown() override {
    Horloge::Liberer();
    // The database is let go before the environment it was opened in is torn down.
    base.reset();
    EnvironnementTest::TearDown();
  }

  // Company 7 is fixed for the entries made through here; the accent and the apostrophe in its
  // name also go through the entry.
  Finances::ResultatSaisie Saisir(const QString& type, const QString& ht, const QString& ttc) {
    return Finances::Enregistrer(*base, {type, ht, ttc, 7, QStringLiteral("L'Atelier Réuni")});
  }
  qint64 Nombre(const QString& table) {
    // A table name cannot be bound as a parameter, so it is joined to the SQL; the callers pass
    // literals only.
    return base->Valeur(QStringLiteral("SELECT count(*) FROM ") + table).valeur.toLongLong();
  }
  QVariant Colonne(qint64 num, const QString& colonne) {
    // Likewise the column name is put into the text, while the row number stays bound.
    return base->Valeur(QStringLiteral("SELECT %1 FROM Finance WHERE Num = ?").arg(colonne), {num}).valeur;
  }
};

TEST_F(ElementsFinanciersTest, LesDeuxDispositionsEtLeursEntetes) {
  EXPECT_EQ(Finances::kEnteteEtroite.size(), 82);
  EXPECT_EQ(Finances::kEnteteLarge.size(), 141);
  // The limit itself still gives the narrow layout; one unit more gives the wide one.
  EXPECT_FALSE(Finances::EstLarge(6000));
  EXPECT_TRUE(Finances::EstLarge(6001));

  // Filled by position: number, creation date, type, the two totals, state, then the amount and
  // the date that end the wide line.
  Finances::Document facture{1, QStringLiteral("2024-03-12 00:00:00"), QStringLiteral("Facture"), 200.0, 240.0,
                             QStringLiteral("Non réglé"), 50.5, QStringLiteral("2024-04-01 00:00:00")};
  // Widths in the narrow line are 15 for the type, 10 for the amount aligned right, and 8 for the
  // state, so "Non réglé" loses its last letter. The wide line gives the state 12 and keeps it
  // whole.
  EXPECT_EQ(Finances::Ligne(facture, false), QStringLiteral("12/03/2024 Facture         ") + QStringLiteral("       200 Non régl"));
  EXPECT_EQ(Finances::Ligne(facture, true),
            QStringLiteral("12/03/2024 Facture         ") +
                QStringLiteral("       200        240 Non réglé          50.5 01/04/2024"));

  // A long type is cut, null amounts and dates give blanks and nothing.
  Finances::Document vide{2, QVariant(), QStringLiteral("Proposition commerciale"), QVariant(), QVariant(), QString(),
                          QVariant(), QVariant()};
  // A null date is not padded, so the line starts with the separator and the columns after it
  // shift left by ten. Null amounts do keep their width: the 12 blanks after "com" are a
  // separator, 10 for the amount and another separator.
  EXPECT_EQ(Finances::Ligne(vide, false), QStringLiteral(" Proposition com            ") + QString(8, u' '));
  EXPECT_EQ(Finances::Ligne(vide, true), QStringLiteral(" Proposition com ") + QString(10, u' ') + u' ' +
                                              QString(10, u' ') + u' ' + QString(12, u' ') + u' ' + QString(10, u' ') + u' ');

  // A negative amount keeps its sign and no leading blank; a too wide one
  // keeps its rightmost characters.
  EXPECT_EQ(Finances::TexteNombre(-12.5), QStringLiteral("-12.5"));
  // A number that is not negative gets a blank where the minus sign would stand, which is why
  // computed totals appear as " 120" further down.
  EXPECT_EQ(Finances::TexteNombre(0), QStringLiteral(" 0"));
  // The text is 12 characters long with its blank; cutting to 10 drops the blank and the first
  // digit.
  EXPECT_EQ(Finances::AlignerADroite(QStringLiteral(" 12345678901"), 10), QStringLiteral("2345678901"));
  // An hour other than midnight is shown with its seconds; midnight leaves the day alone, as the
  // list test below shows.
  EXPECT_EQ(Finances::TexteDate(QStringLiteral("2024-03-12 09:05:00")), QStringLiteral("12/03/2024 09:05:00"));
}

TEST_F(ElementsFinanciersTest, LaListeSArreteAuxOnzeDernieres) {
  EXPECT_EQ(Finances::PremiereLigneVisible(0), 0);
  EXPECT_EQ(Finances::PremiereLigneVisible(11), 0);
  EXPECT_EQ(Finances::PremiereLigneVisible(12), 1);
  // Days go in from 12 down to 1, so the order of insertion is the reverse of the dates. Getting 1
  // January first shows that the list is sorted by date and not by row number.
  for (int jour = 12; jour >= 1; --jour)
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument, DateCreation) VALUES (7, 'Devis', ?)"),
                               {QStringLiteral("2024-01-%1 00:00:00").arg(jour, 2, 10, QLatin1Char('0'))}));
  // A document of another company, which must not count among the twelve.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Finance (NumSoc, TypeDocument) VALUES (8, 'Avoir')")));
  const std::optional<QList<Finances::Document>> documents = Finances::LireDocumentsPartages(7);
  ASSERT_TRUE(documents);
  ASSERT_EQ(documents->size(), 12);
  EXPECT_EQ(Finances::TexteDate(documents->first().dateCreation), QStringLiteral("01/01/2024"));
  EXPECT_EQ(Finances::TexteDate(documents->last().dateCreation), QStringLiteral("12/01/2024"));
}

TEST_F(ElementsFinanciersTest, DevisSansTTCCompleteEtEcritLesDeuxLignes) {
  const Finances::ResultatSaisie r = Saisir(QStringLiteral("Devis"), QStringLiteral("100"), QString());
  ASSERT_EQ(r.issue, Finances::IssueSaisie::Enregistree);
  // The missing total is worked out as 100 × 1.20 and returned as text, with the leading blank of
  // a computed number.
  EXPECT_EQ(r.totalTTC, QStringLiteral(" 120"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("NumSoc")).toLongLong(), 7);
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("TotalHT")).toDouble(), 100);
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("TotalTTC")).toDouble(), 120);
  // The whole entry becomes one article line: quantity 1, the untaxed amount as price and the rate
  // from the settings.
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Montant1")).toDouble(), 100);
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Quantite1")).toDouble(), 1);
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("TVA1")).toDouble(), 20);
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Article1")).toString(), QStringLiteral("Saisie rapide"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Conditions")).toString(), QStringLiteral("A reception"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Utilisateur")).toString(), QStringLiteral("marc"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Devise")).toString(), QStringLiteral("EUR"));
  // The creation date loses its hour, while DtMAJ keeps the full time of the clock.
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("DateCreation")).toString(), QStringLiteral("2024-03-12 00:00:00"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("DtMAJ")).toString(), QStringLiteral("2024-03-12 14:30:05"));
  EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Etat")).toString(), QString());
  // toString also gives an empty text for a null, so the null check is needed to tell an empty
  // state from a missing one.
  EXPECT_FALSE(Colonne(r.numFinance, QStringLiteral("Etat")).isNull());
  // Every other column starts by its declared type: numbers 0, texts empty,
  // dates null.
  for (const char* nombre : {"Remise", "TotalTVA", "MontantRegle", "Montant2", "Quantite9", "NumDist"}) {
    const QVariant v = Colonne(r.numFinance, QString::fromLatin1(nombre));
    EXPECT_FALSE(v.isNull()) << nombre;
    EXPECT_EQ(v.toDouble(), 0) << nombre;
  }
  // Text columns must hold an empty text, including the articles of lines the entry does not use.
  for (const char* texte : {"Reference", "ModeReglement", "Article2", "Article9", "Objet"}) {
    const QVariant v = Colonne(r.numFinance, QString::fromLatin1(texte));
    EXPECT_FALSE(v.isNull()) << texte;
    EXPECT_EQ(v.toString(), QString()) << texte;
  }
  EXPECT_TRUE(Colonne(r.numFinance, QStringLiteral("DateReglement")).isNull());
  // But no invoice number: only numbered documents hold one.
  EXPECT_TRUE(Colonne(r.numFinance, QStringLiteral("Numero")).isNull());

  // The result gives the number of the journal row as well, so the event is read directly instead
  // of being searched for by text.
  Enregistrements evt = base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Evenements WHERE Num = ?"), {r.numEvenement});
  ASSERT_FALSE(evt.EstFin());
  // Two blanks before 120: one separates the type, the other is the sign place of the computed
  // total.
  EXPECT_EQ(evt.Texte(QStringLiteral("Detail")), QStringLiteral("Saisie élément financier :\r\nDevis  120 EUR"));
  // Both dates carry the same instant, which classes the row as history and not as a planned
  // event.
  EXPECT_EQ(evt.Texte(QStringLiteral("DateEvenement")), QStringLiteral("2024-03-12 14:30:05"));
  EXPECT_EQ(evt.Texte(QStringLiteral("DateCreationEvt")), QStringLiteral("2024-03-12 14:30:05"));
  EXPECT_EQ(evt.Texte(QStringLiteral("Utilisateur")), QStringLiteral("marc"));
  EXPECT_EQ(evt.Entier(QStringLiteral("NumSoc")), 7);
}

TEST_F(ElementsFinanciersTest, TableDesSaisies) {
  struct Cas {
    const char* type;
    const char* ht;
    const char* ttc;
    Finances::IssueSaisie issue;
    // The final texts are what the caller gets back to display. A typed amount returns exactly as
    // typed, comma and spaces included; a computed one has the leading blank.
    const char* htFinal;
    const char* ttcFinal;
    double htStocke;
    double ttcStocke;
    // Null means that nothing may be stored for this case; an empty text means a stored document
    // without a state.
    const char* etat;
  };
  using I = Finances::IssueSaisie;
  // Either amount is enough: 240 ÷ 1.20 gives 200, and 100,5 with a comma gives 120.6. When both
  // are usable they are kept even if they disagree with the rate, as with 100 and 130. A lone
  // "abc" or zeros count as a missing amount, whereas "12abc", or "abc" beside a valid amount, is
  // an incorrect one. Only the exact type "Facture" starts as "Non réglé"; "Facture client" has an
  // empty state.
  const Cas cas[] = {
      {"Facture", "", "240", I::Enregistree, " 200", "240", 200, 240, "Non réglé"},
      {"Avoir", "100", "130", I::Enregistree, "100", "130", 100, 130, ""},
      {"Devis", "100,5", "", I::Enregistree, "100,5", " 120.6", 100.5, 120.6, ""},
      {"Facture client", "10", "", I::Enregistree, "10", " 12", 10, 12, ""},
      {"Devis", "abc", "", I::MontantManquant, "abc", "", 0, 0, nullptr},
      {"Devis", "", "", I::MontantManquant, "", "", 0, 0, nullptr},
      {"Devis", "0", "0", I::MontantManquant, "0", "0", 0, 0, nullptr},
      {"Devis", "12abc", "", I::MontantIncorrect, "12abc", "", 0, 0, nullptr},
      {"Devis", "", "3x", I::MontantIncorrect, "", "3x", 0, 0, nullptr},
      // Beyond what a document holds, or one of two amounts not a number.
      {"Facture", "999999999999999999999", "", I::MontantIncorrect, "999999999999999999999", "", 0, 0, nullptr},
      {"Facture", "", "1e21", I::MontantIncorrect, "", "1e21", 0, 0, nullptr},
      {"Facture", "999999999999", "", I::MontantIncorrect, "999999999999", "", 0, 0, nullptr},
      {"Avoir", "100", "abc", I::MontantIncorrect, "100", "abc", 0, 0, nullptr},
      {"Facture", "", "120 000 000 000", I::Enregistree, " 100000000000", "120 000 000 000", 1e11, 1.2e11, "Non réglé"},
      {"", "100", "", I::SansEffet, "100", "", 0, 0, nullptr},
  };
  for (const Cas& c : cas) {
    // Taken anew for each case, because the accepted ones before it have added rows.
    const qint64 avant = Nombre(QStringLiteral("Finance"));
    const Finances::ResultatSaisie r =
        Saisir(QString::fromUtf8(c.type), QString::fromUtf8(c.ht), QString::fromUtf8(c.ttc));
    // All cases share the same assertions, so the three typed texts are needed to tell which one
    // failed.
    const std::string nom = std::string(c.type) + "/" + c.ht + "/" + c.ttc;
    EXPECT_EQ(r.issue, c.issue) << nom;
    EXPECT_EQ(r.totalHT, QString::fromUtf8(c.htFinal)) << nom;
    EXPECT_EQ(r.totalTTC, QString::fromUtf8(c.ttcFinal)) << nom;
    if (!c.etat) {
      EXPECT_EQ(Nombre(QStringLiteral("Finance")), avant) << nom;
      // A refused entry has no document row, so the column checks below must be skipped.
      continue;
    }
    // Compared as doubles with a small tolerance, since a product such as 100.5 × 1.2 is not exact
    // in binary.
    EXPECT_DOUBLE_EQ(Colonne(r.numFinance, QStringLiteral("TotalHT")).toDouble(), c.htStocke) << nom;
    EXPECT_DOUBLE_EQ(Colonne(r.numFinance, QStringLiteral("TotalTTC")).toDouble(), c.ttcStocke) << nom;
    EXPECT_EQ(Colonne(r.numFinance, QStringLiteral("Etat")).toString(), QString::fromUtf8(c.etat)) << nom;
  }
  // No company shown: nothing either.
  EXPECT_EQ(Finances::Enregistrer(*base, {QStringLiteral("Devis"), QStringLiteral("5"), QString(), 0, QString()}).issue,
            Finances::IssueSaisie::SansEffet);
}

TEST_F(ElementsFinanciersTest, SansLeDroitDeCreationRienNEstEcrit) {
  // The third field is the only 0, as in the journal writer's test: the same right governs quick
  // entries, and neither the document nor its event may be written.
  Principale::Droits = QStringLiteral("1;1;0;1;1;1;1;1;1;1;1;1;1;1");
  EXPECT_EQ(Saisir(QStringLiteral("Devis"), QStringLiteral("100"), QString()).issue,
            Finances::IssueSaisie::DroitsInsuffisants);
  EXPECT_EQ(Nombre(QStringLiteral("Finance")), 0);
  EXPECT_EQ(Nombre(QStringLiteral("Evenements")), 0);
}

TEST_F(ElementsFinanciersTest, UnEvenementRefuseLaisseLaFinanceIntacte) {
  // The trigger lets the document in and blocks only the event, so the empty Finance table below
  // proves that the two rows stand or fall together.
  ASSERT_TRUE(base->Executer(QStringLiteral(
      "CREATE TRIGGER RefusEvenement BEFORE INSERT ON Evenements BEGIN SELECT RAISE(ABORT, 'refus'); END")));
  const Finances::ResultatSaisie r = Saisir(QStringLiteral("Devis"), QStringLiteral("100"), QString());
  EXPECT_EQ(r.issue, Finances::IssueSaisie::EchecEcriture);
  // Refused, not busy: retrying would not help.
  EXPECT_EQ(r.erreur, QStringLiteral("La base de données a refusé l'enregistrement : écriture refusée par une règle de "
                                     "la base (refus)."));
  EXPECT_EQ(Nombre(QStringLiteral("Finance")), 0);
  // No transaction may stay open after the failure; otherwise later writes would join it and be
  // lost or held back with it.
  EXPECT_EQ(base->Profondeur(), 0);
  // The connection serves the next entry.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TRIGGER RefusEvenement")));
  // With the trigger gone, the same entry succeeds on the same connection.
  EXPECT_EQ(Saisir(QStringLiteral("Devis"), QStringLiteral("100"), QString()).issue, Finances::IssueSaisie::Enregistree);
}

// Quick invoices hold no number, so any number of them stand beside the
// numbered ones, whose numbers keep following each other.
TEST_F(ElementsFinanciersTest, VingtFacturesRapidesEtVingtNumerotees) {
  // Quick and numbered invoices alternate, so a quick one that used up a number would leave a gap
  // in the series at once.
  for (int i = 0; i < 20; ++i) {
    const Finances::ResultatSaisie rapide = Saisir(QStringLiteral("Facture"), QString::number(100 + i), QString());
    ASSERT_EQ(rapide.issue, Finances::IssueSaisie::Enregistree) << i << qPrintable(rapide.erreur);
    EXPECT_TRUE(Colonne(rapide.numFinance, QStringLiteral("Numero")).isNull()) << i;
    EcritureFinance::Document numerotee;
    numerotee.numSoc = 7;
    // This flag asks Ecrire to assign the number; the values below contain none.
    numerotee.numeroter = true;
    numerotee.valeurs = {{QStringLiteral("NumSoc"), 7}, {QStringLiteral("TypeDocument"), QStringLiteral("Facture")},
                         {QStringLiteral("Article1"), QStringLiteral("Audit")}};
    const EcritureFinance::Resultat r = EcritureFinance::Ecrire(*base, numerotee);
    ASSERT_TRUE(r.ecrit) << i << qPrintable(EcritureFinance::TexteEchec(r));
    // The numbers run from 1 to 20 although 39 other rows surround them, because rows with a null
    // number do not advance the series.
    EXPECT_EQ(Colonne(r.num, QStringLiteral("Numero")).toLongLong(), i + 1);
  }
  EXPECT_EQ(Nombre(QStringLiteral("Finance")), 40);
  EXPECT_EQ(base->Valeur(QStringLiteral("SELECT count(*) FROM Finance WHERE Numero IS NULL")).valeur.toInt(), 20);
  // Twenty events for forty documents: only the quick entry writes to the journal, not Ecrire.
  EXPECT_EQ(Nombre(QStringLiteral("Evenements")), 20);
}

TEST_F(ElementsFinanciersTest, AnnonceEtDeclencheur) {
  auto* temoin = new TemoinBasDePage;
  // The factory hands out the witness created above, and the test keeps the pointer to read its
  // lines. It must be registered before Charger, which looks the window up by name.
  Fenetres::Enregistrer(QStringLiteral("FormBasDePage"), [temoin] { return temoin; });
  ASSERT_TRUE(Fenetres::Charger(QStringLiteral("FormBasDePage")));
  struct Cas {
    const char* type;
    bool annonce;
  };
  // The feed line depends on the type, case included: "devis" is silent, and a longer type such as
  // "Bon de commande urgent" still counts. Its wording is the same for all the announced types.
  // The process trigger fires once whether or not a line is shown.
  for (const Cas c : {Cas{"Devis", true}, Cas{"Facture", false}, Cas{"Bon de commande urgent", true},
                      Cas{"Proposition commerciale", true}, Cas{"devis", false}}) {
    // Both records are emptied for each type, so that the single call and the single line expected
    // belong to this round.
    temoin->lignes.clear();
    OublierAppelsProcessus();
    Finances::Annoncer({QString::fromUtf8(c.type), QString(), QString(), 7, QStringLiteral("L'Atelier Réuni")});
    EXPECT_EQ(temoin->lignes, c.annonce ? QStringList{QStringLiteral("Nouvelle proposition commerciale (L'Atelier Réuni)")}
                                        : QStringList())
        << c.type;
    ASSERT_EQ(AppelsProcessus().size(), 1) << c.type;
    // Trigger 5 is the one Expliquer words as the creation of a financial element; the document
    // type travels as its parameter, which lets a process be limited to "Devis".
    EXPECT_EQ(AppelsProcessus().first().declencheur, 5);
    EXPECT_EQ(AppelsProcessus().first().texte, QString());
    EXPECT_EQ(AppelsProcessus().first().numSoc, 7);
    EXPECT_EQ(AppelsProcessus().first().numContact, 0);
    EXPECT_EQ(AppelsProcessus().first().parametre, QString::fromUtf8(c.type));
  }
}

// ------------------------------------------------------------------ processes

LigneSuivi Rangee(int num, const QString& detail) {
  LigneSuivi ligne;
  ligne.num = num;
  ligne.date = QDateTime(QDate(2024, 3, 12), QTime(9, 0));
  // Same instant as the date, so the row is not a planned one.
  ligne.creation = ligne.date;
  ligne.utilisateur = QStringLiteral("marc");
  ligne.detail = detail;
  return ligne;
}

TEST_F(ElementsFinanciersTest, ItemsDesLignesDeProcessus) {
  struct Cas {
    const char* detail;
    // No value means that the row must not appear in the process list at all.
    std::optional<QString> item;
  };
  // An item starts with the row number on six digits and an N: 123 gives "000123N". A notice shows
  // the first line without its "(PRC12)" mark. A task, recognised by its TRC mark, is indented and
  // shows the second line, with "Réalisé" in front once done and blanks in its place before. The
  // "(OTL:x)" ending is removed, and the done marker is accepted here in lower case too.
  const Cas cas[] = {
      {"(PRC12) Relance des devis\r\nDestinataire : 4", QStringLiteral("000123N 12/03/2024 Relance des devis")},
      {"(PRC12) (TRC3) Tâche exécutée\r\nAppeler l'acheteur",
       QStringLiteral("000123N") + QString(15, u' ') + QStringLiteral("12/03/2024 Réalisé Appeler l'acheteur")},
      {"(PRC12) (TRC3) tâche exécutée\r\nAppeler", QStringLiteral("000123N") + QString(15, u' ') +
                                                      QStringLiteral("12/03/2024 Réalisé Appeler")},
      {"(PRC12) (TRC3) A faire\r\nÉcrire à Zoé(OTL:x)", QStringLiteral("000123N") + QString(15, u' ') +
                                                           QStringLiteral("12/03/2024") + QString(14, u' ') +
                                                           QStringLiteral("Écrire à Zoé")},
      // Named only in the second line: still a notice.
      {"Relance\r\n(PRC4) Suite", QStringLiteral("000123N 12/03/2024 elance")},
      // A task without its line makes no item.
      {"(PRC12) (TRC3) A faire", std::nullopt},
      {"Appel de Martin (TRC", std::nullopt},
      {"Appel de Martin", std::nullopt},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(Processus::Item(Rangee(123, QString::fromUtf8(c.detail))), c.item) << c.detail;
  // The inverse of Item: the number is read back from the start of the text, and an empty item
  // gives 0.
  EXPECT_EQ(Processus::NumeroItem(QStringLiteral("000123N 12/03/2024 x")), 123);
  EXPECT_EQ(Processus::NumeroItem(QString()), 0);
  // Works on a row as displayed, with its date in front. Pending takes a TRC mark and no done
  // marker, so a notice, which has only PRC, is never pending.
  EXPECT_TRUE(Processus::TacheEnAttente(QStringLiteral(" 12/03/2024 (PRC1) (TRC2) à faire")));
  EXPECT_FALSE(Processus::TacheEnAttente(QStringLiteral(" 12/03/2024 (PRC1) (TRC2) Tâche exécutée")));
  EXPECT_FALSE(Processus::TacheEnAttente(QStringLiteral(" 12/03/2024 (PRC1) notice")));
}

// Runs a real load from the table to the result: the loader passes its rows to entrees, then
// Terminer hands the items and the pending flag to the callback, which keeps them in finItems and
// finAttente for the checks.
class ChargementProcessusTest : public ElementsFinanciersTest {
 protected:
  void Evenement(const QString& date, const QString& detail, const QString& utilisateur = QStringLiteral("marc")) {
    // The single date fills both columns, so the rows count as past and differ only by what the
    // test gives. The assertion leaves this helper alone, not the calling test.
    ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Evenements (NumSoc, DateEvenement, DateCreationEvt, Utilisateur, "
                                              "Detail) VALUES (7, ?, ?, ?, ?)"),
                               {date, date, utilisateur, detail}));
  }
  void Charger(const QString& recherche) {
    // The loader is new for each load, but entrees lives as long as the test. That is what allows
    // a search to find the list of the previous full load.
    ChargeurSuivi chargeur(&entrees);
    ChargeurSuivi::Entrees e;
    e.numSoc = 7;
    e.recherche = recherche;
    chargeur.Charger(*base, e);
    // Has to follow the load: the callback is reached here, once the rows have been passed.
    entrees.Terminer();
  }
  EntreesProcessus entrees{[this](const QStringList& items, bool attente) {
    finItems = items;
    finAttente = attente;
  }};
  QStringList finItems;
  bool finAttente = false;
};

TEST_F(ChargementProcessusTest, LaChargeRemplitLaListeEtSignaleLaTacheOuverte) {
  Evenement(QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("Appel de Martin"));
  Evenement(QStringLiteral("2024-03-02 09:00:00"), QStringLiteral("(PRC1) Relance\r\nDestinataire : 4"));
  Evenement(QStringLiteral("2024-03-03 09:00:00"), QStringLiteral("(PRC1) (TRC2) Tâche exécutée\r\nEnvoyer le catalogue"));
  Charger(QString());
  // Three rows give two items: the ordinary call has no process mark and is left out, while the
  // finished task is listed without counting as pending.
  EXPECT_EQ(finItems.size(), 2);
  // Items follow the dates, oldest first. Only the end is compared, because the start holds a row
  // number chosen by the database.
  EXPECT_TRUE(finItems.at(0).endsWith(QStringLiteral("02/03/2024 Relance")));
  EXPECT_FALSE(finAttente);

  // The same task, still open: the pane is asked for.
  Evenement(QStringLiteral("2024-03-04 09:00:00"), QStringLiteral("(PRC1) (TRC2) rappel du devis\r\nRappeler Zoé"));
  Charger(QString());
  EXPECT_EQ(finItems.size(), 3);
  EXPECT_TRUE(finAttente);

  // A search keeps the list of the last load without one, yet a pending task
  // among the matching rows still counts.
  Evenement(QStringLiteral("2024-03-05 09:00:00"), QStringLiteral("(PRC1) Autre relance"));
  // Only the open task contains "rappel", so the flag is raised. The row just added must not
  // appear yet: the list stays at 3.
  Charger(QStringLiteral("rappel"));
  EXPECT_EQ(finItems.size(), 3);
  EXPECT_TRUE(finAttente);
  // This matches the finished task alone: the flag falls even though an open task still exists
  // outside the search.
  Charger(QStringLiteral("catalogue"));
  EXPECT_EQ(finItems.size(), 3);
  EXPECT_FALSE(finAttente);
  // A load without a search rebuilds the list, which now includes the notice added before the two
  // searches.
  Charger(QString());
  EXPECT_EQ(finItems.size(), 4);
}

TEST_F(ChargementProcessusTest, UneLigneRefuseeNeCompteNiNeSAffiche) {
  // The text alone would make a pending task; the DELETED owner is what keeps it from both the
  // list and the flag.
  Evenement(QStringLiteral("2024-03-04 09:00:00"), QStringLiteral("(PRC1) (TRC2) ouverte\r\nRappeler"), QStringLiteral("DELETED"));
  Charger(QString());
  EXPECT_TRUE(finItems.isEmpty());
  EXPECT_FALSE(finAttente);
  // A repeat of the row before it is refused too.
  Evenement(QStringLiteral("2024-03-05 09:00:00"), QStringLiteral("(PRC1) Relance"));
  // Identical to the row above in date, owner and text, with only its number different, so one
  // item is expected for the two.
  Evenement(QStringLiteral("2024-03-05 09:00:00"), QStringLiteral("(PRC1) Relance"));
  Charger(QString());
  EXPECT_EQ(finItems.size(), 1);
}

TEST_F(ElementsFinanciersTest, ExplicationDesProcessus) {
  // With 0 the general question is returned in size 12, without any list of actions.
  Processus::Explication e = Processus::Expliquer(0, base.get());
  EXPECT_EQ(e.texte, QStringLiteral("Qu'est-ce qu'un processus automatisé ?"));
  EXPECT_EQ(e.points, 12);
  // Triggers 5 and 6 have a wording; 42 has none. It is still listed, with its parameter alone,
  // which leaves the two blanks after the dash in the expected text.
  ASSERT_TRUE(base->Executer(QStringLiteral("INSERT INTO Processus (Description, Declencheur, Param) VALUES "
                                            "('a', 5, 'Devis'), ('b', 6, 'urgent'), ('c', 42, 'hors liste')")));
  e = Processus::Expliquer(3, base.get());
  EXPECT_EQ(e.points, 8);
  EXPECT_EQ(e.texte, QStringLiteral("Un processus automatique sera généré à partir des actions suivantes :\r\n"
                                    "\r\n- Création d'un élément financier de type ... Devis"
                                    "\r\n- Saisie rapide d'un évènement contient ... urgent"
                                    "\r\n-  hors liste"));
  // Without the table the read fails, and the introduction is returned with no action under it
  // instead of an error.
  ASSERT_TRUE(base->Executer(QStringLiteral("DROP TABLE Processus")));
  EXPECT_EQ(Processus::Expliquer(3, base.get()).texte,
            QStringLiteral("Un processus automatique sera généré à partir des actions suivantes :\r\n"));
}

// The typed trigger number may have blanks around it but must be a whole number within the
// accepted range: "2,5", "-1" and "70000" are refused, as is plain text.
TEST_F(ElementsFinanciersTest, ExecutionManuelle) {
  EXPECT_TRUE(Processus::PreparerExecutionManuelle(QStringLiteral(" 5 "), 7).valide);
  EXPECT_EQ(Processus::PreparerExecutionManuelle(QStringLiteral("5"), 7).declencheur, 5);
  for (const char* refus : {"abc", "70000", "-1", "2,5"})
    EXPECT_FALSE(Processus::PreparerExecutionManuelle(QString::fromLatin1(refus), 7).valide) << refus;
}

}  // namespace

