namespace tarvex::shell {}
