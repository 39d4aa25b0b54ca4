#pragma once
// The blocks of HTML the phone pages are made of: the lists (companies,
// contacts, messages, events, finance documents, attachments) and the detail
// pages (company, contact, message, finance document, week calendar, team,
// session). Each builder reads the database through the server's kept
// connection and returns its text; the dispatcher joins them inside its
// frame and passes the whole page through the entity step.
//
// The program's own markup is written as the relay expects it ("Q2Q" where
// the phone must get a double quote, "Q1Q" an apostrophe). Every value that
// comes from the database, a mail or a request is escaped where it is
// placed: TexteHtml in text and quoted attribute values (a "Q" becomes
// "&#81;", so data holding "Q2Q" never turns into a quote at the relay),
// ValeurUrl inside an address. An empty text means "no such block": no row,
// or a database failure (the page goes on without the block).

#include "remote/EcriturePage.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>

namespace remote {

// A value as text of the page or of a quoted attribute: & < > " as their
// entities and every Q as "&#81;".
QString TexteHtml(const QString& valeur);
// A value inside an address (tel:, mailto:, sms:, a query value):
// percent-encoded, Q included, so it decodes back to itself.
QString ValeurUrl(const QString& valeur);

// The stored date as the pages write it: dd/mm/yyyy, then hh:mm:ss unless
// midnight. A text that is not a stored date comes back as it is.
QString TexteDatePage(const QString& stocke);
QString TexteDatePage(const QDateTime& instant);
// A number in its plain form ("1200,5"), an amount with two decimals
// ("1200,00"): French, whatever the host's locale.
QString TexteNombrePage(double valeur);
QString TexteMontantPage(double valeur);

// The statement of a list and its values, bound.
struct RequetePage {
  QString sql;
  QVariantList valeurs;
};

// The draw of the random block numbers (0 to 49) of the event and message
// lists; tests install their own (nullptr: the system's generator).
void DefinirTirageBlocs(std::function<int()> tirage);

// Lists. `deplier` other than 0 shows the block unfolded; for contacts mode
// 1 unfolds, any other folds. The title is written as given (the program's
// markup): a value it holds is escaped by the caller.
QString RendreListeSocietes(const RequetePage& requete, const QString& titre, int deplier);
QString RendreListeContacts(const RequetePage& requete, const QString& titre, int mode);
// The same two lists written at the end of `page` (nothing written for no
// row or a failure): the search writes them straight into its answer, and
// through the entity step already (Entites::Faites, see EcriturePage.h).
void AjouterListeSocietes(QString& page, const RequetePage& requete, const QString& titre, int deplier,
                          Entites entites = Entites::AVenir);
void AjouterListeContacts(QString& page, const RequetePage& requete, const QString& titre, int mode,
                          Entites entites = Entites::AVenir);
QString RendreListeMessages(const RequetePage& requete, const QString& titre, int deplier);
QString RendreListeEvenements(const RequetePage& requete, const QString& titre, int deplier);
QString RendreListeFinances(const RequetePage& requete);
QString RendreListePiecesJointes(qint64 numSoc);

// Pages. RendrePageSociete sets FormRemote's LibSoc to the company's name.
QString RendrePageSociete(qint64 numSoc);
QString RendreEnteteSociete(qint64 numSoc);
QString RendrePageContact(qint64 numContact);
QString RendrePageMessage(qint64 numMessage);
QString RendrePageFinance(qint64 numDocument);
QString RendreCalendrier(const QDateTime& reference, const QString& utilisateur);
QString RendrePageEquipe();
// One event, its text cleaned for a small screen, and its actions (new,
// change, done, delete, calendar, home); "" when no event has the number.
QString RendrePageEvenement(qint64 numEvt);
// The form that creates (numEvt <= 0) or changes an event; numSoc is the
// company settled on, on return.
QString RendreFormulaireEvenement(qint64 numEvt, qint64& numSoc, const QString& texte, const QString& utilisateur,
                                  const QString& societe);
// What the phone typed in the event form, as it came back; shown again,
// with its token, when the save could not be made.
struct SaisieEvenement {
  QString societe, date, heure, utilisateur, detail, jeton;
};
QString RendreFormulaireSaisi(qint64 numEvt, const SaisieEvenement& saisie);
// A day that exists, as the form proposes it ("d/m/yyyy" or "dd/mm/yyyy"),
// and a time of day that exists ("h:mm" or "hh:mm:ss").
bool DateReelle(const QString& date);
bool HeureReelle(const QString& heure);
QString RendrePageSession(const QString& utilisateur);

// The body of a mail as the message page shows it, from the raw text: line
// breaks, stray characters and repeated breaks cleaned, each word cut to
// 30 characters, every piece escaped.
QString NettoyerCorpsMessage(const QString& contenu);

}  // namespace remote
