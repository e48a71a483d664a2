/*
 * Keeps two flags that are set but never cleared here; visibility calls test isDestroyed before
 * they ask for the game object.
 */
#include "game/util/GameElement.h"

std::string GameElement::ToString() const { return name(); }

void GameElement::Init() { isInited = true; }

bool GameElement::Visible() const { return !isDestroyed && gameObject()->activeSelf(); }

void GameElement::SetVisible(bool visible) {
    if (isDestroyed) return;
    gameObject()->SetActive(visible);
}

void GameElement::OnDestroy() { isDestroyed = true; }
