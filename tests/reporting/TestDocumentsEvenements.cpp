// The action list, the activity report and the event sheet over a real
// database.

#include "ImpressionTest.h"
#include "core/Principale.h"
#include "reporting/ImprimerActions.h"
#include "reporting/PagesEvenements.h"

namespace {

// Inserts events, prints the action list, the activity report or one event's sheet, then reads the
// written page back line by line. The mode and a date typed as text give a period, which selects
// the events; an empty user stands for the current login, martin. Most checks ask the list of
// lines for an exact whole line, so spaces and tags count; a search for a fragment needs the lines
// joined first. The tasks without a date form a separate block, printed under the one-day lists.
const QString kAucune = QStringLiteral("<font face='Arial' size=2><br><br><br>Aucune action enregistrée</font>");
// The heading that reveals whether the block of undated tasks was printed.
const QString kTaches =
    QStringLiteral("<br><br><font face='Arial' size=3><b>Liste des tâches à réaliser sans date précise</b></font><hr>");

}  // namespace

using DocumentsEvenementsTest = ImpressionTest;

// Modes 2 and 4 give the week from Monday, modes 0 and 1 a single day. The end is the first day
// outside the period, so consecutive periods meet without overlapping.
TEST(PeriodeDesActions, JoursEtSemaines) {
  const QDate aujourdhui(2026, 3, 11);
  struct Cas {
    int mode;
    const char* date;
    QDate debut;
    QDate fin;
  };
  // Wednesday 16 December 2026 goes back to Monday the 14th and ends before the 21st, while a
  // Sunday opens the following week. A text that is not a date falls back on the given day, 11
  // March: mode 2 takes its week from Monday the 9th, mode 0 the day itself and mode 1 the day
  // after.
  const QList<Cas> cas{
      {2, "16/12/2026", QDate(2026, 12, 14), QDate(2026, 12, 21)},  // Wednesday
      {2, "19/12/2026", QDate(2026, 12, 14), QDate(2026, 12, 21)},  // Saturday
      {4, "20/12/2026", QDate(2026, 12, 21), QDate(2026, 12, 28)},  // Sunday: the week after
      {4, "14/12/2026", QDate(2026, 12, 14), QDate(2026, 12, 21)},  // Monday
      {2, "pas une date", QDate(2026, 3, 9), QDate(2026, 3, 16)},
      {0, "16/12/2026", QDate(2026, 12, 16), QDate(2026, 12, 17)},
      {1, "16/12/2026", QDate(2026, 12, 16), QDate(2026, 12, 17)},  // the day shown wins
      {0, "", QDate(2026, 3, 11), QDate(2026, 3, 12)},
      {1, "demain", QDate(2026, 3, 12), QDate(2026, 3, 13)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.date);
    const PeriodeActions periode = PeriodeDesActions(c.mode, QString::fromUtf8(c.date), aujourdhui);
    EXPECT_EQ(periode.debut, c.debut);
    EXPECT_EQ(periode.fin, c.fin);
  }
}

TEST_F(DocumentsEvenementsTest, LaListeDeLaSemaine) {
  const qint64 acme = Societe(QStringLiteral("ACME & <Fils>"), {{"Adresse1", "1 rue d'Arc"}, {"CP", "69001"}, {"Ville", "Lyon"},
                                                               {"Telephone", "0478123456"}});
  Evenement(acme, QStringLiteral("2026-12-16 14:30:00"), QStringLiteral("Visite chez le client\r\nà préparer"));
  // The words "Tâche exécutée" inside the text are what mark a task as done; no other field is set
  // for it here.
  Evenement(acme, QStringLiteral("2026-12-15 09:00:00"), QStringLiteral("Appel fait. Tâche exécutée le 15/12"));
  // Its date equals its creation date, and it is the one event of this list titled
  // "(Information)".
  Evenement(acme, QStringLiteral("2026-12-14 00:00:00"), QStringLiteral("Note"), {{"DateCreationEvt", "2026-12-14 00:00:00"}});
  // Inside the week and for the right user, yet left out of the list because of its text.
  Evenement(acme, QStringLiteral("2026-12-17 10:00:00"), QStringLiteral("Création cand Dupont"));
  Evenement(0, QStringLiteral("2026-12-18 10:00:00"), QStringLiteral("Visite sans société"));
  // Falls on the period's end date, which is excluded.
  Evenement(acme, QStringLiteral("2026-12-21 10:00:00"), QStringLiteral("Visite de la semaine suivante"));
  // Belongs to another user: the empty user passed below limits the list to martin.
  Evenement(acme, QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("Visite de paul"), {{"Utilisateur", "paul"}});
  const QString chemin = ImprimerActions(2, QStringLiteral("16/12/2026"), QString());
  ASSERT_TRUE(chemin.endsWith(QStringLiteral("/TempQuorvel.html")));
  EXPECT_EQ(apercu->Apercus(), 1);
  const QStringList page = DernierePage();
  // The title shows the last day included, 20/12, one day before the period's end.
  EXPECT_EQ(page.mid(0, 2), (QStringList{"<html><font face='Arial'><font face='Arial' size=5><b>Semaine du 14/12/2026 au 20/12/2026</b></font><br>",
                                         "<font face='Arial' size=2>Concernant martin</font><hr>"}));
  const QStringList entete{"<tr><TD COLSPAN=4>&nbsp;</TD></tr>"};
  // An information, at midnight: only its date.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><u>Divers (Information) - ACME &amp; &lt;Fils&gt;</u></font></td></tr>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>14/12/2026</font></td>")));
  // A planned task done, one to do.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><b><u>Contact téléphonique - ACME &amp; &lt;Fils&gt;</u></b></font></td></tr>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>Tâche réalisée</td></tr>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>A faire</td></tr>")));
  // The empty second address line still leaves its <br> here, whereas the block of undated tasks
  // drops it.
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=1>1 rue d'Arc<br><br>69001 Lyon</font><br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<FONT SIZE=2><b>Tél: </b>+33(0)4 78 12 34 56</font></td>")));
  // In this list a line break in the event's text becomes a space, so the description stays on one
  // line.
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>Visite chez le client à préparer</font></td>")));
  // No company: said so, the row keeps its cells.
  EXPECT_TRUE(page.contains(QStringLiteral("<tr><TD COLSPAN=4><FONT COLOR=#C0C0C0><b><u>Rendez-vous / Entretien - Société/contact non précisé</u></b></font></td></tr>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>Société/contact non précisé<br></font>")));
  // Joined into one text, because contains() on the list would compare whole lines and miss a
  // fragment.
  const QString texte = page.join(u'\n');
  EXPECT_FALSE(texte.contains(QStringLiteral("Création cand")));
  EXPECT_FALSE(texte.contains(QStringLiteral("semaine suivante")));
  EXPECT_FALSE(texte.contains(QStringLiteral("Visite de paul")));
  // One such row per event printed: seven inserted, less the "Création cand" one, the one of the
  // following week and paul's, leaves 4.
  EXPECT_EQ(page.count(entete.first()), 4);
  EXPECT_EQ(page.last(), QStringLiteral("<hr><font face='Arial' size=1> Edité le  11/03/2026  depuis Brennix par  martin</FONT></font></html>"));
  EXPECT_FALSE(page.contains(kTaches));
}

TEST_F(DocumentsEvenementsTest, LeRapportDActiviteCompteLesTroisTypes) {
  const qint64 acme = Societe(QStringLiteral("ACME"));
  Evenement(acme, QStringLiteral("2026-12-14 09:00:00"), QStringLiteral("Appel de M. Durand"));
  Evenement(acme, QStringLiteral("2026-12-14 11:00:00"), QStringLiteral("Appel de Mme Durand"));
  // The done mark is also accepted in lower case and without the final e.
  Evenement(acme, QStringLiteral("2026-12-16 00:00:00"), QStringLiteral("Visite du site, tâche exécuté"));
  Evenement(0, QStringLiteral("2026-12-17 15:00:00"), QStringLiteral("Note"), {{"DateCreationEvt", "2026-12-17 15:00:00"}});
  ImprimerActions(4, QStringLiteral("19/12/2026"), QString());
  const QStringList page = DernierePage();
  EXPECT_EQ(page.first(),
            QStringLiteral("<html><font face='Arial'><font face='Arial' size=5><b>Semaine du 14/12/2026 au 20/12/2026</b></font><br>"));
  // A day's heading appears once although the 14th has two calls.
  EXPECT_EQ(page.count(QStringLiteral("<tr BGCOLOR=#EEEEEE><TD COLSPAN=4>14/12/2026</td></tr>")), 1);
  EXPECT_EQ(page.count(QStringLiteral("<tr BGCOLOR=#EEEEEE><TD COLSPAN=4>16/12/2026</td></tr>")), 1);
  // The time keeps the space that separated it from the date, so the blank after the tag is
  // expected.
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2> 09:00:00</font></td>")));
  // Midnight: an empty time.
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2></font></td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>ACME - Contact téléphonique</font><br></td>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top><FONT SIZE=2>Société/contact non précisé</font><br></td>")));
  // Done are the visit, by its text, and the note dated at its own creation; the two calls remain
  // to do.
  EXPECT_EQ(page.count(QStringLiteral("<td valign=top><FONT SIZE=2>Réalisé</font></td></tr>")), 2);
  EXPECT_EQ(page.count(QStringLiteral("<td valign=top><FONT SIZE=2>A faire</font></td></tr>")), 2);
  const qsizetype fin = page.indexOf(QStringLiteral("</table>"));
  // indexOf gives -1 when the table is missing, and the slice below would then start in the wrong
  // place.
  ASSERT_GE(fin, 0);
  // Two calls and one visit; the note enters none of the three totals, and a type without any
  // event still prints its 0.
  EXPECT_EQ(page.mid(fin, 5), (QStringList{"</table>", "<hr>", "<br>Nombre d'échanges téléphoniques : 2",
                                           "<br>Nombre de rendez-vous et entretiens : 1",
                                           "<br>Nombre de propositions commerciales : 0"}));
  EXPECT_FALSE(page.contains(kTaches));
}

TEST_F(DocumentsEvenementsTest, LesTachesSansDateDuLoginSousLesListesDUnJour) {
  const qint64 acme = Societe(QStringLiteral("ACME"), {{"Adresse1", "1 rue"}, {"CP", "69001"}, {"Ville", "Lyon"}});
  // The undated tasks are those dated 1 January 2030. This one is inserted first but created later
  // than the next, so the order checked below can only come from the creation date.
  Evenement(acme, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Rappeler\r\nun jour"), {{"DateCreationEvt", "2026-02-02 10:00:00"}});
  Evenement(acme, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Plus ancienne"), {{"DateCreationEvt", "2026-01-02 10:00:00"}});
  Evenement(acme, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Faite. Tâche exécutée le 01/03"));
  // The other user's name holds an apostrophe, which would break a request that pasted it between
  // quotes.
  Evenement(acme, QStringLiteral("2030-01-01 00:00:00"), QStringLiteral("Tâche de Valéry"), {{"Utilisateur", "d'Estaing"}});
  Evenement(acme, QStringLiteral("2026-12-16 10:00:00"), QStringLiteral("Visite de Valéry"), {{"Utilisateur", "d'Estaing"}});
  struct Cas {
    int mode;
    const char* utilisateur;
    bool taches;
    bool aucune;
  };
  // In modes 0 and 1 the block of tasks is printed, even when the day has no action, as with the
  // empty user; modes 2 and 4 leave it out. On the 16th martin has nothing, hence the "Aucune
  // action" line in both cases with an empty user.
  for (const Cas& c : {Cas{0, "d'Estaing", true, false}, {1, "d'Estaing", true, false}, {0, "", true, true},
                       {2, "d'Estaing", false, false}, {4, "", false, true}}) {
    SCOPED_TRACE(std::to_string(c.mode) + c.utilisateur);
    ImprimerActions(c.mode, QStringLiteral("16/12/2026"), QString::fromUtf8(c.utilisateur));
    const QStringList page = DernierePage();
    const QString texte = page.join(u'\n');
    EXPECT_EQ(page.contains(kTaches), c.taches);
    EXPECT_EQ(page.contains(kAucune), c.aucune);
    EXPECT_EQ(texte.contains(QStringLiteral("Visite de Valéry")), !c.aucune);
    // The block holds the login's tasks, not those of the user the list is about, so this one is
    // absent even when its owner is asked for.
    EXPECT_FALSE(texte.contains(QStringLiteral("Tâche de Valéry")));
    EXPECT_FALSE(texte.contains(QStringLiteral("Faite.")));
    if (c.taches) {
      EXPECT_LT(texte.indexOf(QStringLiteral("Plus ancienne")), texte.indexOf(QStringLiteral("Rappeler<br>un jour")));
      EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=1>1 rue<br>69001 Lyon</font><br>")));
    }
  }
  // The last page written is that of the final case, mode 4 with an empty user, which names the
  // login.
  EXPECT_TRUE(DernierePage().contains(QStringLiteral("<font face='Arial' size=2>Concernant martin</font><hr>")));
}

TEST_F(DocumentsEvenementsTest, LaFicheDUnEvenement) {
  const qint64 acme = Societe(QStringLiteral("L'ORÉAL & <Fils>"), {{"Categorie", "Client"}, {"Telephone", "0478123456"},
                                                                  {"NomContact", "Mme Durand"}});
  // The duration on the sheet goes with the words "pendant 2 heures": 2 x 60 = 120 mn. The tags in
  // the text must come out escaped while its line break becomes a <br>.
  const qint64 num = Evenement(acme, QStringLiteral("2026-03-12 14:30:00"), QStringLiteral("Visite pendant 2 heures\r\n<b>à préparer</b>"));
  ASSERT_TRUE(ImprimerEvt(int(num)));
  const QStringList page = DernierePage();
  EXPECT_EQ(page.mid(0, 2), (QStringList{"<html>", "<font face='Arial' size=5><b>Rendez-vous / Entretien</b><FONT SIZE=2> le 12/03/2026 14:30:00</font><hr>"}));
  EXPECT_TRUE(page.contains(QStringLiteral("<font face='Arial' size=3><b>L'ORÉAL &amp; &lt;Fils&gt;&nbsp;&nbsp;</b><br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<FONT SIZE=2><b>Catégorie : </b>Client</font><br>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<FONT SIZE=2><b>Téléphone : </b>+33(0)4 78 12 34 56</font>")));
  EXPECT_TRUE(page.contains(QStringLiteral("<FONT SIZE=2><b>Durée calculée estimée :</b>120 mn</font> ")));
  EXPECT_TRUE(page.contains(QStringLiteral("<hr><FONT SIZE=3><br>Visite pendant 2 heures<br>&lt;b&gt;à préparer&lt;/b&gt;</font><br><br>")));
  // The spaces around the date and the name differ from those of the action list's footer, so the
  // two expected lines cannot be shared.
  EXPECT_EQ(page.last(), QStringLiteral("<hr><font face='Arial' size=1> Edité le  11/03/2026  depuis Brennix  par martin</FONT></html>"));
  EXPECT_TRUE(reponses->Questions().isEmpty());
}

TEST_F(DocumentsEvenementsTest, UnEvenementInconnuOuSansSociete) {
  EXPECT_FALSE(ImprimerEvt(4242));
  ASSERT_EQ(reponses->Questions().size(), 1);
  EXPECT_EQ(reponses->Questions().first().texte, QStringLiteral("Problème d'accès à cet évènement."));
  // No company has number 777. The sheet is refused here too, but without a message: the count of
  // questions stays at 1. In both failures nothing is written for the preview.
  const qint64 num = Evenement(777, QStringLiteral("2026-03-12 14:30:00"), QStringLiteral("Visite"));
  EXPECT_FALSE(ImprimerEvt(int(num)));
  EXPECT_EQ(reponses->Questions().size(), 1);
  EXPECT_TRUE(apercu->Fichiers().isEmpty());
}
