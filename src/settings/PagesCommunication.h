#pragma once
// The rules of the sending mode, mail analysis and telephony pages of the
// settings dialog, without their widgets: which option a sending mode
// selects, what a click on a query box ticks, the exclusive choice of the
// dialling method, and the dialling test.

#include <QString>
#include <array>

namespace PagesCommunication {

// The option of page 9 that a stored sending mode selects: "" counts as 0
// (the send routine then uses Outlook); -1 for a value the page never writes.
int OptionDuMode(const QString& typeEnvoi);

// The two boxes of page 10 that the query boxes tick.
struct Suivi {
  bool majSuivi = false;
  bool creationProspect = false;
  bool operator==(const Suivi&) const = default;
};
// Every click on InterroPOP3, ticking or unticking it, ticks both.
Suivi ApresInterroPOP3(Suivi suivi);
// A click leaving InterroMSO ticked ticks both when MAJsuivi was unticked.
Suivi ApresInterroMSO(bool interroMSO, Suivi suivi);

// The dialling boxes of page 5, in this order: Numeroteur, UtiliserSkype,
// UtiliserXLite. A click that ticks one unticks the two others; a click that
// unticks one changes nothing else.
using Numerotation = std::array<bool, 3>;
Numerotation ApresClicNumerotation(Numerotation cases, int clique);

// The number the dialling test calls.
inline const QString kNumeroEssai = QStringLiteral("06 12 34 56 78");
inline const QString kEchecNumeroteur = QStringLiteral("Brennix n'arrive pas à lancer le numéroteur");
inline const QString kEnvoiDirectMapi =
    QStringLiteral("Le client de messagerie du poste affiche toujours le message avant l'envoi.");

// The dialling test of page 5 with the boxes as shown (not yet applied): the
// command line when UtiliserXLite is ticked, otherwise the desktop's "tel:"
// link (this system has no dialer program of its own). It goes through the
// program's own dialling (Numeroter), the settings put back afterwards. On
// failure, after the dialling's own message: kEchecNumeroteur. True when
// something was started.
bool TesterNumeroteur(const Numerotation& cases, const QString& commande);

}  // namespace PagesCommunication
