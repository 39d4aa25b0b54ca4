// The phone pages as a phone gets them, written to files to look at them in
// the phone-size viewer: a database of real-looking, messy data (accents,
// apostrophes, « », empty and missing values, hostile markup) is made in the
// folder given, and the company page, the week calendar and a message page
// are built on it, framed, passed through the entity step, the relay's quote
// markers turned back.
//
//   outil_pages_telvane <dossier> [adresse du relais, pour les images]

#include "core/Base.h"
#include "core/Horloge.h"
#include "core/Schema.h"
#include "remote/FormRemote.h"
#include "remote/ModPagesWeb.h"
#include "remote/ModSysteme.h"
#include "remote/TraiterRequete.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Adds one row and returns its number, which main uses to link other rows to it. Names, marks and
// values are gathered in the same loop, so they stay aligned whatever order the map gives: CP and
// Email become "(CP,Email) VALUES (?,?)". Values are bound, but table and column names go into the
// SQL text and must come from the code. A refused insert is printed on stderr and does not end the
// run.
qint64 Inserer(Base& base, const QString& table, const QVariantMap& champs) {
  QStringList noms, marques;
  QVariantList valeurs;
  for (auto it = champs.cbegin(); it != champs.cend(); ++it) {
    noms << it.key();
    marques << QStringLiteral("?");
    valeurs << it.value();
  }
  if (!base.Executer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, noms.join(u','), marques.join(u',')),
                     valeurs)) {
    std::fprintf(stderr, "%s\n", qPrintable(base.DerniereErreur().description));
  }
  return base.DernierNum();
}

// Frames a rendered fragment as a whole page and writes it, replacing a file of the same name. It
// returns false when the file cannot be opened; the folder must already exist.
bool Ecrire(const QString& fichier, const QString& contenu, const QString& relais) {
  QString page = QStringLiteral("<html>\r\n<head><meta charset=utf-8><meta name=viewport content=\"width=device-width\">");
  // Relative addresses in the page, such as those of images, resolve against this base. By the URL
  // rules whatever follows its last slash is dropped, so the address of a folder should end with a
  // slash.
  if (!relais.isEmpty()) page += QStringLiteral("<base href=\"") + relais + QStringLiteral("\">");
  page += QStringLiteral("</head>\r\n<body bgcolor=#ffffff>\r\n") + contenu + remote::FermeturePage();
  // The entity step comes before the markers are turned back, so the quotes they produce do not go
  // through it.
  page = remote::EncoderEntites(page);
  // The replacement covers the whole page, data included: a marker typed in a field and left
  // intact by the rendering would become a quote here. The sample first name "Q2Q" and the end of
  // the message body are there to show what happens to one.
  page.replace(QStringLiteral("Q2Q"), QStringLiteral("\"")).replace(QStringLiteral("Q1Q"), QStringLiteral("'"));
  QFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly)) return false;
  // UTF-8, to agree with the charset declared in the head.
  sortie.write(page.toUtf8());
  return true;
}

}  // namespace

// The order matters: empty database, shared state and clock, rows, then pages, since the rendering
// calls are given little more than row numbers and queries. Ends with 2 on missing arguments, 1
// when the database or a page fails, 0 otherwise.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage : outil_pages_telvane <dossier> [adresse du relais]\n");
    return 2;
  }
  const QString dossier = arguments.at(1);
  const QString relais = arguments.size() > 2 ? arguments.at(2) : QString();
  QDir().mkpath(dossier);
  // The database of an earlier run is removed first, so that rows do not pile up from one run to
  // the next.
  QFile::remove(dossier + QStringLiteral("/Brennix.dat"));
  if (!Schema::CreerBaseVide(dossier + QStringLiteral("/Brennix.dat"))) return 1;
  remote::FormRemote& etat = remote::FormRemote::Instance();
  // Takes the folder, not the file, and must come before OuvrirBase, which is given no path.
  etat.DefinirChemin(dossier);
  etat.IDSession = QStringLiteral("140503123456019");
  // Three of the six labels are empty, so the company page is built with both named and unnamed
  // free fields.
  etat.LibFree = {QStringLiteral("Secteur d'activité"), QStringLiteral("Origine"), QString(), QString(),
                  QStringLiteral("Note « client »"), QString()};
  // A Wednesday, the same moment as the one passed to RendreCalendrier below. With the clock
  // fixed, the sample dates keep their place in the week whatever day the tool is run.
  Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
  const auto base = remote::OuvrirBase();
  if (!base) return 1;

  // Its number is the NumSoc of every contact, event, document and message below, and also names
  // the attachment folder.
  const qint64 soc = Inserer(*base, QStringLiteral("Societes"),
                             {{QStringLiteral("RaisonSociale"), QStringLiteral("L'Atelier « Hélène & Fils »")},
                              {QStringLiteral("Categorie"), QStringLiteral("Client privilégié")},
                              {QStringLiteral("Telephone"), QStringLiteral("01 42 96 12 34")},
                              {QStringLiteral("Email"), QStringLiteral("contact@atelier-helene.fr")},
                              {QStringLiteral("SiteWeb"), QStringLiteral("www.atelier-helene.fr")},
                              {QStringLiteral("Adresse1"), QStringLiteral("12, rue de l'Église")},
                              {QStringLiteral("CP"), QStringLiteral("75002")},
                              {QStringLiteral("Ville"), QStringLiteral("Paris")},
                              {QStringLiteral("NomContact"), QStringLiteral("Hélène Lefèvre")},
                              {QStringLiteral("Free1"), QStringLiteral("Ébénisterie d'art")},
                              {QStringLiteral("Free5"), 4.5},
                              {QStringLiteral("Siret"), QStringLiteral("123 456 789 00012")},
                              {QStringLiteral("Effectif"), 12},
                              {QStringLiteral("DateCreation"), QStringLiteral("2019-06-03 00:00:00")}});
  // One awkward case per row: a first name in lower case with an accent, an apostrophe with no
  // phone numbers, an e-mail address alone, and markup as a name beside a quote marker as a first
  // name.
  const struct {
    const char *nom, *prenom, *fonction, *telephone, *mobile, *email;
  } contacts[] = {{"Lefèvre", "hélène", "Gérante", "01 42 96 12 34", "06 12 34 56 78", "helene@atelier-helene.fr"},
                  {"O'Neil", "Seán", "Comptable « externe »", "", "", "sean.oneil@cabinet.fr"},
                  {"", "", "", "", "", "jean.dupont@atelier-helene.fr"},
                  {"<b>Test</b>", "Q2Q", "", "", "07 00 00 00 00", ""}};
  for (const auto& c : contacts) {
    Inserer(*base, QStringLiteral("Contacts"),
            {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Nom"), QString::fromUtf8(c.nom)},
             {QStringLiteral("Prenom"), QString::fromUtf8(c.prenom)}, {QStringLiteral("Fonction"), QString::fromUtf8(c.fonction)},
             {QStringLiteral("Telephone"), QString::fromUtf8(c.telephone)}, {QStringLiteral("Mobile"), QString::fromUtf8(c.mobile)},
             {QStringLiteral("Email"), QString::fromUtf8(c.email)}});
  }
  // Six events run from Monday 11 to Saturday 16 March, the week of the fixed clock, with two on
  // the Tuesday. The seventh, on 5 March, falls outside that week and comes last in the history,
  // which is sorted by descending date. The texts bring in an unclosed tag, a line break and a
  // task marked as done.
  const struct {
    const char *le, *cree, *detail;
  } evenements[] = {{"2024-03-11 07:30:00", "2024-03-01 08:00:00", "Rendez-vous à l'atelier avec Mme Lefèvre"},
                    {"2024-03-12 10:00:00", "2024-03-01 08:00:00", "Appel de M. O'Neil pour le devis"},
                    {"2024-03-12 11:00:00", "2024-03-01 08:00:00", "Réunion de chantier - Tâche exécutée"},
                    {"2024-03-14 14:30:00", "2024-03-01 08:00:00", "Facture n° 2024-031 à relancer"},
                    {"2024-03-15 09:00:00", "2024-03-01 08:00:00", "Envoi e-mail « catalogue » <script>"},
                    {"2024-03-16 10:00:00", "2024-03-01 08:00:00", "Salon du meuble"},
                    {"2024-03-05 16:00:00", "2024-03-05 16:00:00", "Appel reçu : demande de rappel\r\nurgent"}};
  for (const auto& e : evenements) {
    Inserer(*base, QStringLiteral("Evenements"),
            {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("DateEvenement"), QString::fromUtf8(e.le)},
             {QStringLiteral("DateCreationEvt"), QString::fromUtf8(e.cree)}, {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
             {QStringLiteral("Detail"), QString::fromUtf8(e.detail)}});
  }
  Inserer(*base, QStringLiteral("Finance"),
          {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("TypeDocument"), QStringLiteral("Devis")},
           {QStringLiteral("DateCreation"), QStringLiteral("2024-02-20 00:00:00")}, {QStringLiteral("Utilisateur"), QStringLiteral("Dupont")},
           {QStringLiteral("Article1"), QStringLiteral("Restauration d'une commode Louis XV")}, {QStringLiteral("TotalTTC"), 2340.5}});
  // The body tries the layout with a run of blank lines, a long link and closing table tags, which
  // would break the page's structure if they were copied in as they are. The number returned
  // selects this message for its page.
  const qint64 message = Inserer(
      *base, QStringLiteral("Messages"),
      {{QStringLiteral("NumSoc"), soc}, {QStringLiteral("Sujet"), QStringLiteral("RE: Devis « commode » <script>alert(1)</script>")},
       {QStringLiteral("Contenu"),
        QStringLiteral("Bonjour Monsieur,\r\n\r\n\r\nMerci pour votre devis. Voir https://www.atelier-helene.fr/catalogue/"
                       "commodes-et-buffets.html\r\n\r\nCordialement,\r\nHélène </td></table> Q2Q")},
       {QStringLiteral("nomExpediteur"), QStringLiteral("Hélène Lefèvre")},
       {QStringLiteral("EmailExpediteur"), QStringLiteral("helene@atelier-helene.fr")},
       {QStringLiteral("NomDestinataire"), QStringLiteral("Jean Dupont")},
       {QStringLiteral("DateHeure"), QStringLiteral("2024-03-05 14:30:00")}});
  // The folder is named after the company number: company 7 would have PJ/S7.
  const QString pj = dossier + QStringLiteral("/PJ/S") + QString::number(soc);
  QDir().mkpath(pj);
  for (const char* nom : {"Devis commode.pdf", "Photo atelier.jpg", "image001.png"}) {
    QFile f(pj + u'/' + QString::fromUtf8(nom));
    // Filler bytes: the files have a name and a size of 24,500 bytes, but are not a real PDF or
    // real pictures.
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(24500, 'x'));
  }

  // The company page as the request sections put it together.
  const QString societe =
      remote::RendrePageSociete(soc) +
      remote::RendreListeContacts({QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ?"), {soc}},
                                  QStringLiteral("Liste des contacts"), 0) +
      remote::RendreListeEvenements({QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY DateEvenement DESC"), {soc}},
                                    QStringLiteral("Historique du suivi (5 dernières actions)"), 0) +
      remote::RendreListeFinances({QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ?"), {soc}}) +
      remote::RendreListePiecesJointes(soc);
  // The chain stops at the first page that cannot be written; those after it are neither rendered
  // nor saved.
  const bool ok = Ecrire(dossier + QStringLiteral("/societe.html"), societe, relais) &&
                  Ecrire(dossier + QStringLiteral("/calendrier.html"),
                         remote::RendreCalendrier(QDateTime(QDate(2024, 3, 13), QTime(9, 0)), QStringLiteral("Dupont")),
                         relais) &&
                  Ecrire(dossier + QStringLiteral("/message.html"), remote::RendrePageMessage(message), relais);
  return ok ? 0 : 1;
}
