/*
 * Works out, from texts and plain structures alone, what a line of the follow-up tree refers to
 * and how its menu and mail view look. The functions keep no state between calls, and a line that
 * names no campaign or address gives an empty result.
 */
#include "events/ActionsSuivi.h"

#include "events/LectureTexte.h"

#include <QUrl>
#include <limits>

namespace Suivi {

std::optional<int> CampagneDeLigne(const QString& texte) {
  if (!texte.startsWith(QStringLiteral("Campagne"))) return std::nullopt;
  const qsizetype position = texte.indexOf(QStringLiteral("(CPG"));
  if (position < 0) return std::nullopt;
  const double numero = LectureTexte::NombreEnTete(QStringView(texte).mid(position + 4));
  // Campaign numbers grow past 16 bits; only a number an int cannot hold
  // names no campaign.
  if (numero < 0 || numero > std::numeric_limits<int>::max()) return std::nullopt;
  // The range test must come first: converting a double that an int cannot hold is undefined.
  return int(numero);
}

namespace {

QString JusquAuBlanc(QStringView texte) {
  qsizetype fin = 0;
  while (fin < texte.size() && !texte.at(fin).isSpace()) ++fin;
  return texte.left(fin).toString();
}

QString SiAdresseWeb(const QString& adresse) {
  const QUrl url(adresse, QUrl::StrictMode);
  // The dot required in the host turns away words that merely start with "http" as well as
  // one-word hosts.
  if (!url.isValid() || !url.host().contains(u'.')) return QString();
  if (url.scheme() != u"http" && url.scheme() != u"https") return QString();
  return url.toString();
}

QString ApresDeuxPoints(const QString& ligne) {
  const qsizetype deuxPoints = ligne.indexOf(u':');
  return deuxPoints < 0 ? ligne : ligne.mid(deuxPoints + 1);
}

}  // namespace

QString AdresseDeLigne(const QString& texte) {
  qsizetype position = texte.indexOf(QStringLiteral("http"));
  // An "http" anywhere in the line wins over an earlier "www", and when it yields no address the
  // "www" is not tried.
  if (position >= 0) return SiAdresseWeb(JusquAuBlanc(QStringView(texte).mid(position)));
  position = texte.indexOf(QStringLiteral("www"));
  if (position >= 0) return SiAdresseWeb(QStringLiteral("http://") + JusquAuBlanc(QStringView(texte).mid(position)));
  return QString();
}

void PreparerMenu(MenuEvenements& menu, const NoeudClique& noeud, const QString& categorie,
                  const QString& compteGoogle) {
  const QString kMail = QStringLiteral("E-mail de :");
  menu.repondreActif = noeud.texte.contains(kMail);
  menu.dunlithVisible = noeud.texte.contains(QStringLiteral("Appel d'offre")) && categorie.contains(QStringLiteral("DUNLITH"));
  // effectueActif is set only for a node with children; otherwise the value the caller brought
  // stays.
  if (noeud.aDesEnfants) {
    menu.repondreActif = menu.repondreActif || noeud.textePremierEnfant.contains(kMail);
    menu.effectueActif = noeud.gras;
  }
  menu.agendaActif = !compteGoogle.isEmpty();
}

QString PageEmail(const QString& detail) {
  QString corps = detail.toHtmlEscaped();
  // Comes after the escaping, which would otherwise turn the break tags into visible text; only CR
  // LF pairs are replaced.
  corps.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  return QStringLiteral("<html><font face=arial color=grey>") + corps + QStringLiteral("</font></html>");
}

QString EmetteurDuMail(const QStringList& lignes) { return lignes.isEmpty() ? QString() : ApresDeuxPoints(lignes.at(0)); }

QString SujetDuMail(const QStringList& lignes) { return lignes.size() < 2 ? QString() : ApresDeuxPoints(lignes.at(1)); }

// Zero gets the blank too; a negative number has its sign in that place.
QString NumeroPourEditeur(int numero) { return numero >= 0 ? u' ' + QString::number(numero) : QString::number(numero); }

}  // namespace Suivi
