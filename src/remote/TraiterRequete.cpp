#include "remote/TraiterRequete.h"

#include "core/Base.h"
#include "remote/FormRemote.h"
#include "remote/ModSysteme.h"
#include "remote/SectionsRequete.h"

#include <QUrl>

namespace remote {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr qsizetype kTailleReservee = 32 * 1024;

// The user as one value of a link's query, the link's attribute being
// written without quotes.
QString UtilisateurDansLien(const QString& utilisateur) {
  return QString::fromLatin1(QUrl::toPercentEncoding(utilisateur));
}

enum class Verification { Connu, Inconnu, BaseInaccessible };

ValeurLue ChercherUtilisateur(Base& base, const QString& nom) {
  // Whether a row exists is all that is asked: no DISTINCT (a temporary
  // table per request), the first row found ends the look-up.
  if (!nom.contains(u'-')) {
    return base.Valeur(QStringLiteral("SELECT 1 FROM Utilisateurs WHERE Utilisateur = ? LIMIT 1"), {nom});
  }
  QString avecBlancs = nom;
  avecBlancs.replace(u'-', u' ');
  return base.Valeur(QStringLiteral("SELECT 1 FROM Utilisateurs WHERE Utilisateur = ? OR Utilisateur = ? LIMIT 1"),
                     {nom, avecBlancs});
}

// Whether the user is one of Utilisateurs, the name as received or with its
// dashes made blanks (names travel with dashes in the access address). The
// look-up runs on the connection kept across requests; when it fails there,
// once more on a fresh one, so a connection that went bad (file replaced,
// folder back after a network cut) is not kept failing.
Verification VerifierUtilisateur(const QString& nom) {
  std::shared_ptr<Base> base = BaseDuServeur();
  if (!base) return Verification::BaseInaccessible;
  ValeurLue valeur = ChercherUtilisateur(*base, nom);
  if (valeur.Echec()) {
    base = BaseDuServeur(true);
    if (!base) return Verification::BaseInaccessible;
    valeur = ChercherUtilisateur(*base, nom);
  }
  if (valeur.Echec()) {
    FormRemote::Instance().BaseOuverte.reset();
    return Verification::BaseInaccessible;
  }
  return valeur.Trouvee() ? Verification::Connu : Verification::Inconnu;
}

QString MenuAccueil(const QString& utilisateur) {
  const QString id = FormRemote::Instance().IDSession;
  const QString util = UtilisateurDansLien(utilisateur);
  const QString lien = QStringLiteral("<a href=dnlclimain.php?page=") + id;
  const QString cible = QStringLiteral(" target=Q2Q_parentQ2Q style=Q2Qtext-decoration:noneQ2Q>");
  return QStringLiteral("<table border=0 width=100%>") + kCRLF + QStringLiteral("<tr><td align=center>") + kCRLF +
         lien + QStringLiteral("&Societe=reqact&util=") + util + cible +
         QStringLiteral("<img src=taches.png><br><font color=#606060>Tâches</font><br></a>&nbsp;</td>") +
         QStringLiteral("<td align=center>") + kCRLF + QStringLiteral("<a href=dnlcliwrite.php?page=") + id +
         QStringLiteral(" style=Q2Qtext-decoration:noneQ2Q>") +
         QStringLiteral("<img src=nouveau.png><br><font color=#606060>Nouveau</font><br></a>&nbsp;</td></tr>") + kCRLF +
         QStringLiteral("<tr><td align=center>") + kCRLF + lien + QStringLiteral("&Societe=reqcal&util=") + util +
         cible + QStringLiteral("<img src=calendrier.png><br><font color=#606060>Calendrier</font></a><br>&nbsp;</td>") +
         QStringLiteral("<td align=center>") + kCRLF + lien + QStringLiteral("&Societe=reqech&util=") + util + cible +
         QStringLiteral("<img src=echanges.png><br><font color=#606060>Echanges</font></a><br>&nbsp;</td></tr>") +
         kCRLF + QStringLiteral("</table>") + kCRLF;
}

}  // namespace

QString FermeturePage() {
  static const QString fermeture = QStringLiteral("<script language=Q2QjavascriptQ2Q>") + kCRLF + QStringLiteral("function Afficher(bloc)") +
         kCRLF + u'{' + kCRLF + QStringLiteral("if (document.getElementById(bloc).style.display==Q1QblockQ1Q)") +
         kCRLF + QStringLiteral("{document.getElementById(bloc).style.display=Q1QnoneQ1Q;") + kCRLF +
         QStringLiteral("}else{") + kCRLF + QStringLiteral("document.getElementById(bloc).style.display=Q1QblockQ1Q;}") +
         kCRLF + u'}' + kCRLF + QStringLiteral("</script>") + kCRLF + QStringLiteral("</body>") + kCRLF +
         QStringLiteral("</html>");
  return fermeture;
}

QString TraiterRequete(const QString& texte, const QString& utilisateur) {
  const QString requete = texte.trimmed();
  if (requete.isEmpty()) return QString();
  // Larger than any page can show: refused before anything is read or
  // written.
  if (requete.size() > kLongueurMaxRequete) {
    FormRemote::Instance().DefinirDelayLastReq(0);
    return EncoderEntites(kDebutPage +
                          QStringLiteral("<font face=arial size=2 color=#C00000><br><br><p align=center>La demande est "
                                         "trop longue (%1 caractères, %2 au plus) : elle n'a pas été traitée, rien "
                                         "n'a été enregistré.</p></font>")
                              .arg(requete.size())
                              .arg(kLongueurMaxRequete) +
                          FermeturePage());
  }
  QString page;
  // Room for a search's page, so that it is not moved as it grows.
  page.reserve(kTailleReservee);
  page += kDebutPage;
  FormRemote::Instance().DefinirDelayLastReq(0);

  const bool accueil = requete.startsWith(QLatin1String("Bonjour"));
  // Every request acts for a user of the database, the home page's as the
  // others: nothing is read for a name it does not hold. The user is the
  // one the relay named, never a name written in the request's text.
  const QString& nom = utilisateur;
  if (accueil) page += QStringLiteral("<font face=arial size=3 color=#808080>");
  switch (VerifierUtilisateur(nom)) {
    case Verification::BaseInaccessible: return page + kRefusBaseInaccessible;
    case Verification::Inconnu: return page + kRefusNonHabilite;
    case Verification::Connu: break;
  }

  const qsizetype debutSections = page.size();
  bool sectionsConverties = false;
  if (accueil) page += MenuAccueil(nom);
  else sectionsConverties = AjouterSectionsRequete(page, requete, utilisateur);
  const qsizetype finSections = page.size();
  page += FermeturePage();
  // A search's lists went through the entity step as they were written:
  // only the frame and the closing are left for it (both begin and end with
  // a tag, so no charset declaration straddles them).
  return sectionsConverties ? EncoderEntitesHors(page, debutSections, finSections) : EncoderEntites(page);
}

}  // namespace remote
