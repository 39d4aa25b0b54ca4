/*
 * Builds the HTML that answers one phone request, choosing the work from the request's first six
 * characters. AjouterSections is the core: three codes write their page and return at once, the
 * others are tested in turn, and a request with none of the known codes is run as a search. The
 * pages come from render functions given a SQL text and its bound values, with the session id and
 * the requested date read from the shared FormRemote instance. Writes to events pass a rights
 * check first, and the object made from those rights lives until the function returns. The two
 * public entries differ in who runs the entity step on a search's lists.
 */
#include "remote/SectionsRequete.h"

#include "core/CleRecherche.h"
#include "core/Dates.h"
#include "core/Horloge.h"
#include "core/TraitementChaines.h"
#include "remote/FormRemote.h"
#include "remote/ModFonctionnel.h"
#include "remote/ModMajBase.h"
#include "remote/ModPagesWeb.h"
#include "remote/ServeurRemote.h"

#include <QStringList>
#include <cmath>

namespace remote {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr qsizetype kPlaceRecherche = 30 * 1024;

const QString& Id() { return FormRemote::Instance().IDSession; }

QString BarreRetourAccueil() {
  return QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.back()Q2Q>&nbsp;<a href=dnlclimain.php?page=") +
         Id() + QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60>");
}

QString NonAutorise(const QString& utilisateur) { return TexteHtml(utilisateur) + QStringLiteral(" non autorisé"); }

// A save that could not be made: why, and the form again with what the
// phone typed, its token kept.
QString EnregistrementRefuse(qint64 numEvt, const QString& requete, const QString& refus) {
  // The fields follow the order of the majevt request, field 1 being the event number that the
  // caller has already read.
  const QStringList champs = requete.split(u'|');
  const auto champ = [&](int i) { return i < champs.size() ? champs.at(i) : QString(); };
  SaisieEvenement saisie;
  saisie.utilisateur = champ(2);
  saisie.societe = champ(3);
  saisie.date = champ(4);
  saisie.heure = champ(5);
  saisie.jeton = champ(6).trimmed();
  // The detail is free text and may hold the separator itself, so all from field 7 on is joined
  // again: "majevt|12|u|s|d|h|j|a|b" gives the detail "a|b". Taking field 7 alone would lose what
  // follows the first bar.
  saisie.detail = champs.size() > 7 ? champs.mid(7).join(u'|') : QString();
  return QStringLiteral("<font face=arial size=2 color=#C00000><br><p align=center><b>") +
         TexteHtml(refus.isEmpty() ? QStringLiteral("L'évènement n'a pas pu être enregistré.") : refus) +
         QStringLiteral("</b></p></font>") + kCRLF + RendreFormulaireSaisi(numEvt, saisie);
}

QString RefusEcriture() {
  return QStringLiteral("<font face=arial size=2 color=#606060><br><br><p align=center>Vous n'avez pas les droits "
                        "suffisants pour effectuer cette action</p><br><br></font>") +
         BarreRetourAccueil() + QStringLiteral("<br>") + kCRLF;
}

// ---------------------------------------------------------------- day's actions

QString ActionsDuJour(const QString& utilisateur, qsizetype longueurPage) {
  // Read once, so that both bounds of the day come from the same date even if midnight passes
  // between them. The range is half open: today at its start is in, tomorrow at its start is out.
  // An event whose date equals its creation date is left out of this first list; Echanges selects
  // its calls by that very equality.
  const QDate aujourdhui = Horloge::Aujourdhui();
  QString page = RendreListeEvenements(
      {QStringLiteral("SELECT * FROM Evenements WHERE Utilisateur = ? AND DateEvenement >= ? AND DateEvenement < ? "
                      "AND DateEvenement > DateCreationEvt ORDER BY DateEvenement"),
       {utilisateur, Dates::DateSQL(aujourdhui), Dates::DateSQL(aujourdhui.addDays(1))}},
      QStringLiteral("Actions programmées pour aujourdQ1Qhui"), 1);
  // A task is recognised here by a date more than 1000 days ahead, not by a field of its own, and
  // it leaves the list once its detail holds "Tâche exécutée ". An event planned two years ahead,
  // about 730 days, is therefore in neither list.
  page += RendreListeEvenements(
      {QStringLiteral("SELECT * FROM Evenements WHERE Utilisateur = ? AND DateEvenement > ? "
                      "AND Detail NOT LIKE '%Tâche exécutée %' ORDER BY DateEvenement"),
       {utilisateur, Horloge::TexteBase(Horloge::Maintenant().addDays(1000))}},
      QStringLiteral("Tâches à réaliser"), 1);
  // Both lists came back empty (the design tested a page shorter than 100
  // characters, its frame included).
  (void)longueurPage;
  if (page.isEmpty()) {
    page += QStringLiteral("<font face=arial color=#606060><br><br>Aucune action ou tâche à réaliser pour "
                           "aujourd'hui<br><br></font>");
  }
  // This bar adds the link that creates an event; numsoc=0 is sent because no company is attached
  // here, where PageSociete sends its own number.
  page += QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.back()Q2Q>&nbsp;") +
         QStringLiteral("<a href=dnlclimain.php?page=") + Id() +
         QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>") +
         QStringLiteral("<a href=dnlcliwrite.php?page=") + Id() +
         QStringLiteral("&numsoc=0><img src=add.png width=60 height=60></a></td><br>") + kCRLF;
  return page;
}

// ---------------------------------------------------------------- exchanges

QString Echanges(const QString& utilisateur) {
  QString page;
  // Only addresses that exist are looked for: with none, no message has
  // "its" recipient, and the block is left out.
  QStringList adresses;
  // The user and the company may share one address; it is then kept once. The comparison is exact,
  // so two spellings that differ in case count as two.
  for (const QString& adresse : {EmailUtilisateur(utilisateur), FormRemote::Instance().EmailSoc}) {
    if (!adresse.trimmed().isEmpty() && !adresses.contains(adresse)) adresses << adresse;
  }
  if (!adresses.isEmpty()) {
    QVariantList valeurs;
    // One mark is added for each value, so the IN list and the bound values keep the same length
    // and order: two addresses give "IN (?,?)" and two values. The addresses themselves never
    // enter the SQL text.
    QStringList marques;
    for (const QString& adresse : adresses) {
      valeurs << adresse;
      marques << QStringLiteral("?");
    }
    page += RendreListeMessages({QStringLiteral("SELECT * FROM Messages WHERE (Type IS NULL OR Type = '') AND "
                                                "EmailDestinataire IN (") +
                                     marques.join(u',') +
                                     QStringLiteral(") AND Sujet NOT LIKE '%Appel du%' ORDER BY DateHeure DESC LIMIT 15"),
                                 valeurs},
                                QStringLiteral("Derniers e-mails reçus"), 1);
  }
  // Messages whose subject holds "Appel du" are calls taken as messages; the list above excludes
  // them, so none shows twice. This query has no recipient condition and therefore runs even when
  // no address is known.
  page += RendreListeMessages({QStringLiteral("SELECT * FROM Messages WHERE (Type IS NULL OR Type = '') AND Sujet LIKE "
                                              "'%Appel du%' ORDER BY DateHeure DESC LIMIT 15"),
                               {}},
                              QStringLiteral("Derniers appels reçus"), 1);
  const QString depuis = Horloge::TexteBase(Horloge::Maintenant().addDays(-3));
  // One SQL text serves the three lists below; only the bound values change, in the order start
  // date, user, detail pattern. The calls received are looked for under the user "Systeme", the
  // calls and e-mails sent under the phone's user.
  const QString appels = QStringLiteral(
      "SELECT * FROM Evenements WHERE DateEvenement >= ? AND DateEvenement = DateCreationEvt AND Utilisateur = ? "
      "AND Detail LIKE ? ORDER BY DateEvenement DESC LIMIT 15");
  page += RendreListeEvenements({appels, {depuis, QStringLiteral("Systeme"), QStringLiteral("%Réception appel%")}},
                                QStringLiteral("Derniers appels téléhoniques"), 1);
  page += RendreListeEvenements({appels, {depuis, utilisateur, QStringLiteral("%Appel vers le%")}},
                                QStringLiteral("Derniers appels téléphoniques émis"), 1);
  page += RendreListeEvenements({appels, {depuis, utilisateur, QStringLiteral("%Contact E-mail%")}},
                                QStringLiteral("Derniers e-mails émis"), 1);
  page += BarreRetourAccueil() + QStringLiteral("<br>") + kCRLF;
  return page;
}

// ---------------------------------------------------------------- company

QString PageSociete(qint64 num) {
  // The same single bound value serves the three queries on this company: contacts, events and
  // finance.
  const QVariantList numero{num};
  QString page = RendrePageSociete(num);
  page += RendreListeContacts({QStringLiteral("SELECT * FROM Contacts WHERE NumSoc = ? ORDER BY Num"), numero},
                              QStringLiteral("Liste des contacts"), 0);
  page += RendreListeEvenements(
      {QStringLiteral("SELECT * FROM Evenements WHERE NumSoc = ? ORDER BY DateEvenement DESC LIMIT 15"), numero},
      QStringLiteral("Historique du suivi (5 dernières actions)"), 0);
  page += RendreListeFinances(
      {QStringLiteral("SELECT * FROM Finance WHERE NumSoc = ? ORDER BY DateCreation DESC LIMIT 5"), numero});
  page += RendreListePiecesJointes(num);
  // The add link carries the company's number and its label, so that the event form opens for this
  // company. ValeurUrl is applied to the label because it is free text placed in a query string.
  page += QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.back()Q2Q>&nbsp;") +
         QStringLiteral("<a href=dnlclimain.php?page=") + Id() +
         QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60></a>&nbsp;&nbsp;&nbsp;&nbsp;") + kCRLF +
         QStringLiteral("<a href=dnlcliwrite.php?page=") + Id() + QStringLiteral("&numsoc=") + QString::number(num) +
         QStringLiteral("&libsoc=") + ValeurUrl(FormRemote::Instance().LibSoc) +
         QStringLiteral("><img src=add.png width=60 height=60></a></td>") + kCRLF;
  return page;
}

// ---------------------------------------------------------------- search

// Written at the end of the answer's page: the lists go straight into it.
void Recherche(QString& page, const QString& requete, Entites entites) {
  // All the searches below work on this normalised text, titles included. When nothing is left of
  // it the page stays untouched, yet AjouterSections still reports a search.
  const QString texte = TraitementChaines::NormaliserTexte(requete);
  if (texte.isEmpty()) return;
  // Room for the two lists (about 28,000 characters for 15 companies and 30
  // contacts), so that the page is not moved as it grows.
  if (page.capacity() - page.size() < kPlaceRecherche) page.reserve(page.size() + kPlaceRecherche);
  // The keys' SQL is the same for every request.
  static const QString cleNom = CleRecherche::Sql(QStringLiteral("Nom"));
  static const QString clePrenom = CleRecherche::Sql(QStringLiteral("Prenom"));
  static const QString cleSociete = CleRecherche::Sql(QStringLiteral("RaisonSociale"));

  QVariantList valeursSocietes;
  // Debut returns the condition and appends the values it needs to the list passed, so each list
  // is filled by the same calls, in the same order, as its SQL is put together.
  const QString debutSociete = CleRecherche::Debut(QStringLiteral("RaisonSociale"), texte, valeursSocietes);
  AjouterListeSocietes(page,
                       {QStringLiteral("SELECT * FROM Societes WHERE ") + debutSociete + QStringLiteral(" ORDER BY ") +
                            cleSociete + QStringLiteral(" LIMIT 15"),
                        valeursSocietes},
                       QStringLiteral("Sociétés dont le nom commence par ") + TexteHtml(texte), 1, entites);

  QVariantList valeursContacts;
  const QString debutNom = CleRecherche::Debut(QStringLiteral("Nom"), texte, valeursContacts);
  // The first name is compared whole, not by its beginning, and compound first names are tried
  // with hyphens: "jean pierre" is turned into "jean-pierre" before folding. The name condition
  // keeps the text with its spaces.
  QString avecTirets = texte;
  avecTirets.replace(u' ', u'-');
  // Added after the call to Debut because its mark comes last in the query, behind those of the
  // name condition; the other order would bind the values to the wrong columns.
  valeursContacts << CleRecherche::Replier(avecTirets);
  // The two conditions walk their own index and the few rows found are
  // sorted after: ordered by the name's index, the engine would read every
  // contact to test the first name (the "+" keeps it from that index).
  AjouterListeContacts(page,
                       {QStringLiteral("SELECT * FROM Contacts WHERE ") + debutNom + QStringLiteral(" OR ") + clePrenom +
                            QStringLiteral(" = ? ORDER BY +") + cleNom + QStringLiteral(", Num"),
                        valeursContacts},
                       QStringLiteral("Contacts dont le nom commence par ") + TexteHtml(texte), 1, entites);

  const QStringList mots = texte.split(u' ', Qt::SkipEmptyParts);
  // With two words or more, the first two are also tried as a name with a first name; further
  // words play no part in this extra search.
  if (mots.size() >= 2) {
    const auto nomEtPrenom = [&](const QString& nom, const QString& prenom) {
      QVariantList valeurs;
      // Name first, then first name, as in the WHERE clause below: both calls append to the same
      // list of values.
      const QString surNom = CleRecherche::Debut(QStringLiteral("Nom"), nom, valeurs);
      const QString surPrenom = CleRecherche::Debut(QStringLiteral("Prenom"), prenom, valeurs);
      AjouterListeContacts(page,
                           {QStringLiteral("SELECT * FROM Contacts WHERE ") + surNom + QStringLiteral(" AND ") +
                                surPrenom + QStringLiteral(" ORDER BY ") + cleNom,
                            valeurs},
                           QStringLiteral("Contacts sur Nom et prénom ") + TexteHtml(texte), 1, entites);
    };
    // For "Jean Martin", if EstPrenom accepts "Jean", the contacts sought have a name beginning
    // with "Martin" and a first name beginning with "Jean". The two tests are independent: when
    // both words are first names, both orders are searched and two lists may be written.
    if (EstPrenom(mots.at(0))) nomEtPrenom(mots.at(1), mots.at(0));
    if (EstPrenom(mots.at(1))) nomEtPrenom(mots.at(0), mots.at(1));
  }
}

// ---------------------------------------------------------------- stop

QString Arret(const QString& utilisateur) {
  // The check comes before any effect, so a refused user leaves the program running. Otherwise the
  // answer is an empty text, and the end is only asked for once this machine's witness file has
  // been dealt with.
  if (!UtilisateurAutorise(utilisateur)) return NonAutorise(utilisateur);
  // The window goes with the program, its notification icon with it.
  FormRemote& etat = FormRemote::Instance();
  ServeurRemote::SupprimerTemoinDuPoste(etat.Chemin());
  etat.DemanderFin();
  return QString();
}

// Must hold every code that AjouterSections tests after its three early returns. A code handled
// there but absent here would have its page written and then be searched as a name as well.
const QStringList& CodesDesSections() {
  static const QStringList codes{QStringLiteral("reqind"), QStringLiteral("reqmai"), QStringLiteral("reqstp"),
                                 QStringLiteral("reqevt"), QStringLiteral("reqpar"), QStringLiteral("reqeqp"),
                                 QStringLiteral("reqfin"), QStringLiteral("addevt"), QStringLiteral("evtmaj"),
                                 QStringLiteral("majevt"), QStringLiteral("evtdel"), QStringLiteral("evtfai"),
                                 QStringLiteral("reqsoc")};
  return codes;
}

}  // namespace

// Strict reading: "12abc" and an empty text give nothing, while "12.5" gives 13, halves being
// rounded away from zero.
std::optional<qint64> NombreEntier(const QString& reste) {
  bool lu = false;
  const double valeur = reste.trimmed().toDouble(&lu);
  if (!lu || !std::isfinite(valeur) || std::abs(valeur) > 9.0e15) return std::nullopt;
  return qint64(std::llround(valeur));
}

// Walks an optional sign, digits, then one point or comma and more digits, and ignores the rest:
// "-12,6|x" is cut to "-12,6", read as -12.6 and rounded to -13. A text such as "abc" leaves
// nothing to read and gives 0, so a caller cannot tell it from a real zero.
qint64 NombreEnTete(const QString& reste) {
  const QString texte = reste.trimmed();
  qsizetype fin = 0;
  if (fin < texte.size() && (texte.at(fin) == u'-' || texte.at(fin) == u'+')) ++fin;
  while (fin < texte.size() && texte.at(fin).isDigit()) ++fin;
  if (fin < texte.size() && (texte.at(fin) == u'.' || texte.at(fin) == u',')) {
    ++fin;
    while (fin < texte.size() && texte.at(fin).isDigit()) ++fin;
  }
  QString nombre = texte.left(fin);
  // NombreEntier reads with a decimal point only, so a comma typed on the phone is turned into one
  // first.
  nombre.replace(u',', u'.');
  const auto valeur = NombreEntier(nombre);
  return valeur ? *valeur : 0;
}

namespace {

// The sections written at the end of page; longueurPage as SectionsRequete's.
// True when the request is a search, whose lists were written as `entites`
// says; the other sections are written for the entity step to come.
bool AjouterSections(QString& page, const QString& requete, const QString& utilisateur, qsizetype longueurPage,
                     Entites entites) {
  // Compared with exact case; a request shorter than six characters is taken whole, matches no
  // code and ends as a search.
  const QString code = requete.left(6);
  if (code == u"reqact") {
    page += ActionsDuJour(utilisateur, longueurPage);
    return false;
  }
  if (code == u"reqech") {
    page += Echanges(utilisateur);
    return false;
  }
  if (code == u"reqcal") {
    // The date held by the shared state wins when it is valid; otherwise the calendar opens on
    // today.
    const QDate jour = FormRemote::Instance().DateRequete.isValid() ? FormRemote::Instance().DateRequete
                                                                   : Horloge::Aujourdhui();
    page += RendreCalendrier(QDateTime(jour, QTime(0, 0)), utilisateur);
    return false;
  }

  const QString reste = requete.mid(6);
  // A contact number must fill the whole rest of the request; if it does not, no page is written,
  // and no search either since the code is known.
  if (code == u"reqind") {
    if (const auto num = NombreEntier(reste)) page += RendrePageContact(*num);
  }
  // Starts one character later than the other codes, skipping whatever stands between code and
  // number: "reqmai-12" reads 12, where the common rest would read -12.
  if (code == u"reqmai") page += RendrePageMessage(NombreEnTete(requete.mid(7)));
  if (code == u"reqstp") page += Arret(utilisateur);
  if (code == u"reqpar") page += UtilisateurAutorise(utilisateur) ? RendrePageSession(utilisateur) : NonAutorise(utilisateur);
  if (code == u"reqeqp") page += UtilisateurAutorise(utilisateur) ? RendrePageEquipe() : NonAutorise(utilisateur);
  if (code == u"reqfin") {
    if (const auto num = NombreEntier(reste)) page += RendrePageFinance(*num);
  }
  if (code == u"reqevt") {
    if (const auto num = NombreEntier(reste)) page += RendrePageEvenement(*num);
  }
  if (code == u"addevt") {
    // Its own user field stands for the user from here on.
    const QStringList champs = requete.split(u'|');
    // A request cut short yields empty fields instead of an index out of range.
    const auto champ = [&](int i) { return i < champs.size() ? champs.at(i) : QString(); };
    qint64 numSoc = -1;
    page += RendreFormulaireEvenement(-1, numSoc, champ(1), champ(2), champ(3));
  }
  if (code == u"evtmaj") {
    // Here the form is given the number of an existing event and blank fields, where addevt passes
    // -1 and the values sent by the phone.
    qint64 numSoc = 0;
    page += RendreFormulaireEvenement(NombreEnTete(reste), numSoc, QString(), QString(), QString());
  }
  // The phone's writes act for the user the relay named, once that user's
  // rights allow them; the author chosen in the form stays the event's.
  const bool ecriture = code == u"majevt" || code == u"evtdel" || code == u"evtfai";
  // Rights are looked up only for the three writing codes; no value means refusal, and the return
  // below comes before any of the writes.
  const std::optional<QString> droits = ecriture ? DroitsDEcritureEvenements(utilisateur) : std::nullopt;
  if (ecriture && !droits) {
    page += RefusEcriture();
    return false;
  }
  // Declared at function level so that it outlives the block that fills it: it stays in place
  // during the save, deletion or marking below and is destroyed on return.
  std::optional<EcritureAuNomDe> auNomDe;
  if (droits) auNomDe.emplace(*droits);
  if (code == u"majevt") {
    // The number lies between the first two bars: "majevt|12|..." gives 12. A missing or
    // unreadable one gives 0.
    const qint64 numEvt = NombreEnTete(requete.section(u'|', 1, 1));
    QString refus;
    // On success the event is shown by the number the save returned, not by the one received. On
    // failure the reason comes back in refus and the form is shown again.
    if (const auto num = EnregistrerEvenementWA(numEvt, requete, &refus)) {
      page += RendrePageEvenement(*num);
    } else {
      page += EnregistrementRefuse(numEvt, requete, refus);
    }
  }
  // The deletion happens inside the condition; when it fails nothing is added to the page. The
  // back button goes two pages back here instead of one.
  if (code == u"evtdel" && SupprimerEvenementWA(NombreEnTete(reste))) {
    page += QStringLiteral("<font face=arial size=2 color=#606060><br><br><br><p align=center>L élément de suivi a été "
                           "supprimé.</p><br><br>") +
            QStringLiteral("<HR><img src=ret.png width=60 onClick=Q2Qhistory.go(-2)Q2Q>&nbsp;<a href=dnlclimain.php?page=") +
            Id() + QStringLiteral(" target=Q2Q_parentQ2Q><img src=hom.png width=60><br>") + kCRLF;
  }
  if (code == u"evtfai") {
    const qint64 num = NombreEnTete(reste);
    // The event is rendered after it has been marked, so the page shows its new state; a failed
    // marking adds nothing.
    if (MarquerRealiseWA(num, utilisateur)) page += RendrePageEvenement(num);
  }
  // Takes the leading number, so text after it does no harm; without any number the page is built
  // for company 0.
  if (code == u"reqsoc") page += PageSociete(NombreEnTete(reste));
  // A search is no other section: it writes the whole of what is written.
  if (CodesDesSections().contains(code)) return false;
  Recherche(page, requete, entites);
  return true;
}

}  // namespace

QString SectionsRequete(const QString& requete, const QString& utilisateur, qsizetype longueurPage) {
  // The text starts empty and its lists are left to the caller's entity step, hence the length
  // given apart and the result dropped.
  QString page;
  (void)AjouterSections(page, requete, utilisateur, longueurPage, Entites::AVenir);
  return page;
}

bool AjouterSectionsRequete(QString& page, const QString& requete, const QString& utilisateur) {
  // The size is taken as the argument is passed, before anything is appended. Search lists are
  // written with their entities done; running the step on them again would treat them twice.
  return AjouterSections(page, requete, utilisateur, page.size(), Entites::Faites);
}

}  // namespace remote
