namespace tarvex::storage {}
