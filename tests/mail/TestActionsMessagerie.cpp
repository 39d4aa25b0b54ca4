// What the inbox writes: read marks, delete and restore, the association
// with a company, the top correspondents; and its refresh strip and layout.

#include "MessagerieTest.h"
#include "mail/ActionsMessagerie.h"
#include "mail/CycleMessagerie.h"

#include <QFile>
#include <gtest/gtest.h>

namespace M = Messagerie;

namespace {

class ActionsMessagerieTest : public MessagerieTest {};

TEST_F(ActionsMessagerieTest, LaMarqueDeLectureEstAjouteeUneFoisParUtilisateur) {
  const qint64 n = AjouterMessage({});
  EXPECT_TRUE(M::MarquerLu(*base, n, QStringLiteral("Marie")));
  // Marie is already in Vu, so nothing is added and the answer is false.
  EXPECT_FALSE(M::MarquerLu(*base, n, QStringLiteral("Marie")));
  EXPECT_TRUE(M::MarquerLu(*base, n, QStringLiteral("Paul")));
  // Each reader is added in parentheses after the earlier ones. The query needs no WHERE because
  // the test wrote a single message.
  EXPECT_EQ(Champ(QStringLiteral("SELECT Vu FROM Messages")), QStringLiteral("(Marie)(Paul)"));
  // The time is that of the clock fixed in SetUp, which is why it can be compared exactly.
  EXPECT_EQ(Champ(QStringLiteral("SELECT DtMAJ FROM Messages")), QStringLiteral("2026-03-11 10:00:00"));
}

TEST_F(ActionsMessagerieTest, SupprimerPuisRestaurer) {
  // Starting from SPAM shows that restoring empties Type and does not bring back the earlier
  // value.
  Message m;
  m.type = QStringLiteral("SPAM");
  const qint64 n = AjouterMessage(m);
  EXPECT_TRUE(M::Supprimer(*base, n));
  EXPECT_EQ(Champ(QStringLiteral("SELECT Type FROM Messages")), QStringLiteral("DELETED"));
  EXPECT_TRUE(M::Restaurer(*base, n));
  EXPECT_EQ(Champ(QStringLiteral("SELECT Type FROM Messages")), QString());
  // No message has the number n + 1, so there is nothing to delete and the answer is false.
  EXPECT_FALSE(M::Supprimer(*base, n + 1));
}

// All the cases act on the same message, one after the other, so the final checks see their
// combined effect: two associations made, four names refused.
TEST_F(ActionsMessagerieTest, LAssociationAUneSociete) {
  const qint64 acme1 = AjouterSociete(QStringLiteral("ACME"));
  AjouterSociete(QStringLiteral("acme"));
  const qint64 unique = AjouterSociete(QStringLiteral("Société d'Ys"));
  AjouterSociete(QStringLiteral("Durand SA"));
  AjouterSociete(QStringLiteral("Durand SARL"));
  AjouterSociete(QStringLiteral("100% bio"));
  const qint64 n = AjouterMessage({});
  struct Cas {
    const char* nom;
    M::Association::Issue issue;
    qint64 numSoc;
  };
  // An exact match wins over the count: Acme fits two companies and still gives the first, while
  // Durand, only a part of two names, gives none.
  const Cas cas[] = {
      {"Acme", M::Association::Issue::Associee, acme1},  // exact, case ignored: the first found
      {"d'Y", M::Association::Issue::Associee, unique},  // contained in one name
      {"Durand", M::Association::Issue::Plusieurs, 0},
      {"inconnue", M::Association::Issue::Aucune, 0},
      {"0%b", M::Association::Issue::Aucune, 0},  // "%" is a character, not a wildcard
      {"_", M::Association::Issue::Aucune, 0},
  };
  for (const Cas& c : cas) {
    const M::Association a = M::Associer(*base, n, QString::fromUtf8(c.nom), QStringLiteral("L'offre"));
    EXPECT_EQ(a.issue, c.issue) << c.nom;
    EXPECT_EQ(a.numSoc, c.numSoc) << c.nom;
  }
  // Only the two successful cases wrote a note. The apostrophe of the subject has become a space
  // in Detail, and the user is Systeme, not Marie.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, Utilisateur, Detail, DateEvenement FROM Evenements ORDER BY Num")),
            (QStringList{QString::number(acme1) + QStringLiteral("|Systeme|L offre |2026-03-11 10:00:00"),
                         QString::number(unique) + QStringLiteral("|Systeme|L offre |2026-03-11 10:00:00")}));
  // The second association replaced the first on the message. ResultatMAJ keeps the name as typed,
  // d'Y with its apostrophe, not the full company name.
  EXPECT_EQ(Lignes(QStringLiteral("SELECT NumSoc, ResultatMAJ FROM Messages")),
            QStringList{QString::number(unique) + QStringLiteral("|Ajout manuel d'Y")});
}

TEST_F(ActionsMessagerieTest, LesDixPremiersCorrespondants) {
  const qint64 acme = AjouterSociete(QStringLiteral("ACME"));
  const qint64 ys = AjouterSociete(QStringLiteral("Ys"));
  for (int i = 0; i < 12; ++i) {
    Message m;
    m.numSoc = acme;
    m.emailDestinataire = QStringLiteral("paul@brennix.test");  // every user's messages count
    AjouterMessage(m);
  }
  Message m;
  m.numSoc = ys;
  AjouterMessage(m);
  // No company has this number, so the message must not appear in the ranking.
  m.numSoc = 999;
  AjouterMessage(m);
  const QList<M::Correspondant> top = M::TopEchanges(*base);
  // ASSERT and not EXPECT, because the lines below index the list.
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(top[0].texte, QStringLiteral("1  ACME (12)"));
  EXPECT_EQ(top[0].numSoc, acme);
  EXPECT_EQ(top[1].texte, QStringLiteral("2  Ys (1)"));
}

TEST(CycleMessagerie, LaDerniereLigneDuFichierDeTrace) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("trace.txt"));
  // The file does not exist yet; the answer is an empty text, as for an empty file.
  EXPECT_EQ(M::DerniereLigne(chemin), QString());
  struct Cas {
    QByteArray octets;
    QString ligne;
  };
  // A last line of 5000 bytes, after another long one, must come back whole and without its
  // neighbour.
  const QByteArray longue(5000, 'y');
  // Empty lines at the end are skipped, and a line without a line break still counts. In the last
  // case each é is a single byte, E9, so the file is not read as UTF-8.
  const Cas cas[] = {
      {"", ""},
      {"11/03/2026 10:00:00 : Fin\r\n", "11/03/2026 10:00:00 : Fin"},
      {"a\r\nb\r\n\r\n", "b"},
      {QByteArray(3000, 'x') + "\r\n" + longue + "\r\n", QString::fromLatin1(longue)},
      {"seule", "seule"},
      {"r\xe9sum\xe9\r\n", QStringLiteral("résumé")},
  };
  for (const Cas& c : cas) {
    QFile f(chemin);
    // Truncate removes the bytes of the previous case, which a shorter one would otherwise leave
    // at the end.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.octets);
    f.close();
    EXPECT_EQ(M::DerniereLigne(chemin), c.ligne) << c.octets.left(20).constData();
  }
}

// The trace is at 10:00:58, so one second later is still the same minute and three seconds later
// is 10:01:01. With Fin as last line the colour is that of rest in both cases; a step under way in
// the same minute gives the other colour.
TEST(CycleMessagerie, LIndicateurEtLeRechargement) {
  const QDateTime trace(QDate(2026, 3, 11), QTime(10, 0, 58));
  const QString fin = QStringLiteral("11/03/2026 10:00:58 : Fin");
  const QString etape = QStringLiteral("11/03/2026 10:00:58 : Traitement des Emails");
  M::Indicateur e = M::EtatActualisation(trace, etape, trace.addSecs(1));
  EXPECT_EQ(e.couleur, M::kCouleurEnCours);
  EXPECT_EQ(e.texte, QStringLiteral("Actualisation en cours...    ") + etape);
  EXPECT_EQ(M::EtatActualisation(trace, fin, trace.addSecs(1)).couleur, M::kCouleurRepos);
  e = M::EtatActualisation(trace, fin, trace.addSecs(3));  // the next minute
  EXPECT_EQ(e.couleur, M::kCouleurRepos);
  EXPECT_EQ(e.texte, QStringLiteral("Dernières actualisation le 11/03/2026 10:00:58"));
  // Reloaded whatever the minute, once the run has ended.
  const QDateTime cache = trace.addSecs(-120);
  EXPECT_TRUE(M::RechargerApresTrace(trace, fin, cache));
  EXPECT_TRUE(M::RechargerApresTrace(trace, QStringLiteral("x : Fichier Cache Societes"), cache));
  // An invalid date, as when nothing has been loaded yet, also calls for a reload.
  EXPECT_TRUE(M::RechargerApresTrace(trace, fin, QDateTime()));
  // The trace is newer than the cache here too, but its last line is a step and not an end, so the
  // reload waits.
  EXPECT_FALSE(M::RechargerApresTrace(trace, etape, cache));
  // The cache is one second newer than the trace, so it already holds the result of that run.
  EXPECT_FALSE(M::RechargerApresTrace(trace, fin, trace.addSecs(1)));
}

// Sizes below 5000 are raised to 5000. The expected zone is the width less 7500 with the panel and
// less 4150 without: 12500 gives 5000, while 12499 would leave 4999, so the panel goes and the
// zone grows to 8349.
TEST(CycleMessagerie, LaDisposition) {
  struct Cas {
    int largeur, hauteur;
    int largeurAttendue, hauteurAttendue;
    bool panneau;
    int zone;
  };
  // Reading area left at 4000: 12500 leaves 5000 (panel shown), 12499 not.
  const Cas cas[] = {{4000, 4000, 5000, 5000, false, 850},
                     {12500, 8000, 12500, 8000, true, 5000},
                     {12499, 8000, 12499, 8000, false, 8349},
                     {20000, 13000, 20000, 13000, true, 12500}};
  for (const Cas& c : cas) {
    const M::Disposition d = M::Disposer(c.largeur, c.hauteur, 1300, 4000, 1300);
    EXPECT_EQ(d.largeur, c.largeurAttendue) << c.largeur;
    EXPECT_EQ(d.hauteur, c.hauteurAttendue) << c.largeur;
    EXPECT_EQ(d.panneauDroit, c.panneau) << c.largeur;
    EXPECT_EQ(d.largeurZone, c.zone) << c.largeur;
    // These relations hold with or without the panel. A height of 8000 gives a tree of 5600, a
    // zone of 6250 and a strip at 7100.
    EXPECT_EQ(d.hauteurArbre, d.hauteur - 1300 - 1100);
    EXPECT_EQ(d.hauteurZone, d.hauteurArbre + 650);
    EXPECT_EQ(d.hautBande, d.hauteur - 900);
    EXPECT_EQ(d.gauchePanneau, d.largeur - 3400);
    EXPECT_EQ(d.gaucheMenu6, d.largeur - 1000);
    EXPECT_EQ(d.largeurNavigateur, d.largeurZone - 200 + 60);
  }
}

}  // namespace
